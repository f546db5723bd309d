// Which progress screens sit under the Progress tab, and which one it opens.
import { readLocal, StorageKey, writeLocal } from "@/lib/prefs";
import { progressSections } from "@/lib/tab-config";

/** The section shown last, as stored (any string, or null). */
export function rememberedSection(): string | null {
  return readLocal(StorageKey.progressSection);
}

export function rememberSection(id: string): void {
  writeLocal(StorageKey.progressSection, id);
}

/** The path the Progress tab opens: the remembered section while it is still hosted, else the first hosted one. */
export function progressStartHref(tabs: readonly string[], remembered: string | null = rememberedSection()): string {
  const hosted: string[] = progressSections(tabs);
  const id = remembered !== null && hosted.includes(remembered) ? remembered : (hosted[0] ?? "goals");
  return `/${id}`;
}

/** The section a swipe by `offset` leads to: leftward (negative) the next one, rightward the previous; null at either end or off the list. */
export function sectionNeighbour(sections: readonly string[], current: string, offset: number): string | null {
  const i = sections.indexOf(current);
  if (i < 0 || offset === 0) return null;
  return sections[offset < 0 ? i + 1 : i - 1] ?? null;
}

/** The selected segment: the first section whose path starts the current path, else the first. */
export function selectedSectionIndex(sections: readonly string[], path: string): number {
  const i = sections.findIndex((id) => path.startsWith(`/${id}`));
  return i < 0 ? 0 : i;
}
