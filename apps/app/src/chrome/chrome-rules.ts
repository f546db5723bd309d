// The small decisions of the title bar and the sidebar, kept apart from their
// drawing so they can be checked on their own.
import type { Locale } from "@/lib/languages";
import { BOTTOM_LABELS } from "@/commands/labels";
import { levelFromTotalXp, rankLabel } from "@/rules/levels";
import { SidebarWidth } from "@/theme/tokens";

export const SIDEBAR_TEXT: Readonly<Record<Locale, { planner: string; progress: string; level: string }>> = {
  en: { planner: "Planner", progress: "Progress", level: "Level" },
  ru: { planner: "Планер", progress: "Прогресс", level: "Уровень" },
  uk: { planner: "Планер", progress: "Прогрес", level: "Рівень" },
  ro: { planner: "Planificare", progress: "Progres", level: "Nivel" },
  de: { planner: "Planer", progress: "Fortschritt", level: "Level" },
  fr: { planner: "Planification", progress: "Progrès", level: "Niveau" },
  es: { planner: "Planificación", progress: "Progreso", level: "Nivel" },
};

/** Label, sublabel and avatar letter of the profile entry. */
export function profileEntry(name: string, totalXp: number, locale: Locale): { label: string; sublabel: string; initial: string | null } {
  const trimmed = name.trim();
  const { level, rank } = levelFromTotalXp(totalXp);
  return {
    label: trimmed || BOTTOM_LABELS[locale][1],
    sublabel: `${SIDEBAR_TEXT[locale].level} ${level} · ${rankLabel(rank.id, locale)}`,
    initial: trimmed ? trimmed[0].toUpperCase() : null,
  };
}

/** A plain click navigates in the app; modified or non-primary clicks are the browser's. */
export function isPlainClick(e: { button: number; metaKey: boolean; ctrlKey: boolean; shiftKey: boolean; altKey: boolean }): boolean {
  return e.button === 0 && !e.metaKey && !e.ctrlKey && !e.shiftKey && !e.altKey;
}

/** The bar's left padding: on the collapsed rail in the shell, the first button keeps 84 window pixels clear. */
export function titleBarLeftPadding(inShell: boolean, railCollapsed: boolean, uiScale: number): number {
  if (!inShell || !railCollapsed) return 8;
  return Math.max(8, 84 / uiScale - SidebarWidth.collapsed);
}
