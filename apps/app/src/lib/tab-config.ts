// The bottom tab bar's configuration as a device preference: which five tabs
// fill the bar and which one opens at launch. Only the model and its
// normalisation live here; the bar and its editing gestures build on it.

export const TAB_IDS = ["today", "tasks", "schedule", "habits", "progress", "goals", "rewards", "stats", "agent"] as const;
export type TabId = (typeof TAB_IDS)[number];

export const TAB_SLOTS = 5;
export const DEFAULT_TABS: readonly TabId[] = ["tasks", "schedule", "today", "habits", "progress"];

export type TabConfig = { tabs: TabId[]; start: TabId };

export const DEFAULT_TAB_CONFIG: Readonly<TabConfig> = Object.freeze({ tabs: [...DEFAULT_TABS], start: "today" as TabId });

export function isTabId(value: unknown): value is TabId {
  return typeof value === "string" && (TAB_IDS as readonly string[]).includes(value);
}

/** Five distinct known tabs and a start among them, whatever was stored. */
export function normalizeTabConfig(value: unknown): TabConfig {
  const input = value !== null && typeof value === "object" ? (value as { tabs?: unknown; start?: unknown }) : {};
  const tabs: TabId[] = [];
  if (Array.isArray(input.tabs)) {
    for (const id of input.tabs) if (tabs.length < TAB_SLOTS && isTabId(id) && !tabs.includes(id)) tabs.push(id);
  }
  for (const id of [...DEFAULT_TABS, ...TAB_IDS]) if (tabs.length < TAB_SLOTS && !tabs.includes(id)) tabs.push(id);
  const start = isTabId(input.start) && tabs.includes(input.start) ? input.start : tabs.includes("today") ? "today" : tabs[0];
  return { tabs, start };
}

/** The path of a tab of the tab bar. */
export function tabHref(id: string): string {
  return `/${id}`;
}

/** The screens the Progress tab can host, in their order. */
export const PROGRESS_SECTIONS = ["goals", "rewards", "stats"] as const;
export type ProgressSectionId = (typeof PROGRESS_SECTIONS)[number];

/** The progress screens not pinned to the bar, which the Progress tab hosts. */
export function progressSections(tabs: readonly string[]): ProgressSectionId[] {
  return PROGRESS_SECTIONS.filter((id) => !tabs.includes(id));
}

function segments(path: string): string[] {
  return path.split("?")[0].split("/").filter(Boolean);
}

/** The tab of the bar that owns a path, or null. */
export function activeTab(path: string, tabs: readonly string[]): TabId | null {
  const first = segments(path)[0];
  if (first === undefined) return null;
  if (isTabId(first) && tabs.includes(first)) return first;
  if (tabs.includes("progress") && (progressSections(tabs) as string[]).includes(first)) return "progress";
  return null;
}

/** Whether the path is the start path or the root of a tab in the bar: no Back button there. */
export function isTabRoot(path: string, tabs: readonly string[]): boolean {
  const parts = segments(path);
  return parts.length === 0 || (parts.length === 1 && activeTab(path, tabs) !== null);
}

/** Whether the path is a progress screen hosted under the Progress tab. */
export function isProgressSection(path: string, tabs: readonly string[]): boolean {
  const parts = segments(path);
  return parts.length === 1 && tabs.includes("progress") && (progressSections(tabs) as string[]).includes(parts[0]);
}

/** The bar with `id` in `slot`; a screen already on the bar swaps places with the slot's old one. */
export function setSlot(config: TabConfig, slot: number, id: TabId): TabConfig {
  if (!Number.isInteger(slot) || slot < 0 || slot >= config.tabs.length || config.tabs[slot] === id) return config;
  const tabs = [...config.tabs];
  const other = tabs.indexOf(id);
  if (other >= 0) tabs[other] = tabs[slot];
  tabs[slot] = id;
  return { tabs, start: tabs.includes(config.start) ? config.start : id };
}

/** The bar with the screen at `from` taken out and put in at `to`. */
export function moveTab(config: TabConfig, from: number, to: number): TabConfig {
  const n = config.tabs.length;
  const valid = (i: number) => Number.isInteger(i) && i >= 0 && i < n;
  if (from === to || !valid(from) || !valid(to)) return config;
  const tabs = [...config.tabs];
  const [id] = tabs.splice(from, 1);
  tabs.splice(to, 0, id);
  return { tabs, start: config.start };
}

export function setStart(config: TabConfig, id: TabId): TabConfig {
  if (!config.tabs.includes(id) || config.start === id) return config;
  return { tabs: config.tabs, start: id };
}

export function isDefaultTabConfig(config: TabConfig): boolean {
  return config.start === DEFAULT_TAB_CONFIG.start && DEFAULT_TAB_CONFIG.tabs.every((id, i) => config.tabs[i] === id);
}

/** The slot a row held at `held` lands on after moving by `offset`; an exact half goes to the larger slot. */
export function dropSlot(held: number, offset: number, pitch: number, count: number): number {
  if (!(pitch > 0)) return held;
  const target = Math.floor(held + offset / pitch + 0.5);
  return Math.min(count - 1, Math.max(0, target));
}

/** The slot of a bar `width` wide split into `count` equal slots under the horizontal position `x`. */
export function tabAtX(x: number, width: number, count: number): number {
  if (!(width > 0) || count < 1) return 0;
  return Math.min(count - 1, Math.max(0, Math.floor((x / width) * count)));
}

/** Where the row at `index` shows while the row at `from` moves to `to`. */
export function slotDuringMove(index: number, from: number, to: number): number {
  if (index === from) return to;
  if (from < index && index <= to) return index - 1;
  if (to <= index && index < from) return index + 1;
  return index;
}
