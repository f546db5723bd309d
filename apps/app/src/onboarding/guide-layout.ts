// Layout rules of the guide page that do not need a DOM: the width of each
// table column and which sections lead into the tour.
import type { GuideSection } from "./help-texts";

export const GUIDE_SECTION_TOUR: Readonly<Record<GuideSection["id"], string>> = {
  hierarchy: "goals",
  difficulty: "tasks",
  xp: "progress",
  repeats: "habits",
  schedule: "schedule",
  rewards: "rewards",
};

const CHAR_WIDTH = 7;
const MIN_COLUMN = 90;
const MAX_COLUMN = 250;

/**
 * One width per column from the longest text in it (head included), so a
 * table keeps its proportions in every language; a line break inside a cell
 * counts as one character.
 */
export function guideColumnWidths(table: { head: readonly string[]; rows: readonly (readonly string[])[] }): number[] {
  const columns = Math.max(table.head.length, ...table.rows.map((r) => r.length));
  const widths: number[] = [];
  for (let i = 0; i < columns; i++) {
    let longest = (table.head[i] ?? "").length;
    for (const row of table.rows) longest = Math.max(longest, (row[i] ?? "").length);
    widths.push(Math.min(MAX_COLUMN, Math.max(MIN_COLUMN, CHAR_WIDTH * longest)));
  }
  return widths;
}

/** The tour section a guide section's "Show me" starts at, or null when the tour has no steps there. */
export function showMeSection(id: GuideSection["id"], tourSections: readonly string[]): string | null {
  const target = GUIDE_SECTION_TOUR[id];
  return target && tourSections.includes(target) ? target : null;
}
