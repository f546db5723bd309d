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
