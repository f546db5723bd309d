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

/** Whether the path is a progress screen hosted under the Progress tab. */
export function isProgressSection(path: string, tabs: readonly string[]): boolean {
  const parts = segments(path);
  return parts.length === 1 && tabs.includes("progress") && (progressSections(tabs) as string[]).includes(parts[0]);
}
