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
