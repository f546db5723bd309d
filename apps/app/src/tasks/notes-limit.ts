// How long a task's notes may be, and what the person typing is told. A
// longer note would keep its task from ever leaving the device (see the
// limit's own note).
import type { Locale } from "@/lib/languages";
import { TASK_NOTES_MAX } from "@/rules/limits";

export const MAX_TASK_NOTES_LENGTH = TASK_NOTES_MAX;

/** From this share of the limit on, the field says how much room is left. */
const HINT_FROM = 0.9;

const TEXT: Readonly<Record<Locale, (max: string, left: string) => string>> = {
  en: (max, left) => `Notes can hold up to ${max} characters. Left: ${left}.`,
  ru: (max, left) => `В заметки помещается до ${max} символов. Осталось: ${left}.`,
  uk: (max, left) => `У нотатки вміщується до ${max} символів. Залишилось: ${left}.`,
  ro: (max, left) => `Notițele pot avea până la ${max} de caractere. Rămase: ${left}.`,
  de: (max, left) => `Notizen fassen bis zu ${max} Zeichen. Übrig: ${left}.`,
  fr: (max, left) => `Les notes peuvent contenir jusqu'à ${max} caractères. Restant : ${left}.`,
  es: (max, left) => `Las notas admiten hasta ${max} caracteres. Quedan: ${left}.`,
};

/** The line under the notes field, or null while the text is well within the limit. */
export function notesLimitHint(length: number, locale: Locale): string | null {
  if (length < MAX_TASK_NOTES_LENGTH * HINT_FROM) return null;
  const format = (n: number) => n.toLocaleString(locale);
  return TEXT[locale](format(MAX_TASK_NOTES_LENGTH), format(Math.max(0, MAX_TASK_NOTES_LENGTH - length)));
}
