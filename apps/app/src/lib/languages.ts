// The interface languages and the few text helpers whose punctuation depends on
// the language. Pure: no DOM, no store.

export type Locale = "en" | "ru" | "uk" | "ro" | "de" | "fr" | "es";

/** Every interface language, in the order the texts tables are written. */
export const LOCALES: readonly Locale[] = ["en", "ru", "uk", "ro", "de", "fr", "es"];

export function isLocale(value: unknown): value is Locale {
  return typeof value === "string" && (LOCALES as readonly string[]).includes(value);
}

export type LocaleOption = { id: Locale; name: string; flag: string };

/** The language picker's list, alphabetical by id. */
export const LOCALE_OPTIONS: readonly LocaleOption[] = [
  { id: "de", name: "Deutsch", flag: "\u{1F1E9}\u{1F1EA}" },
  { id: "en", name: "English", flag: "\u{1F1EC}\u{1F1E7}" },
  { id: "es", name: "Español", flag: "\u{1F1EA}\u{1F1F8}" },
  { id: "fr", name: "Français", flag: "\u{1F1EB}\u{1F1F7}" },
  { id: "ro", name: "Română", flag: "\u{1F1F7}\u{1F1F4}" },
  { id: "ru", name: "Русский", flag: "\u{1F1F7}\u{1F1FA}" },
  { id: "uk", name: "Українська", flag: "\u{1F1FA}\u{1F1E6}" },
];

export function localeOption(id: string): LocaleOption {
  return LOCALE_OPTIONS.find((o) => o.id === id) ?? LOCALE_OPTIONS.find((o) => o.id === "en")!;
}

/** "Label: value"; French typography puts a blank before the colon too. */
export function joinLabel(label: string, value: string | number, locale: Locale): string {
  return locale === "fr" ? `${label} : ${value}` : `${label}: ${value}`;
}

/** Spanish "at" before a clock time: singular only for one o'clock. */
export function atTimeEs(time: string): string {
  return time.startsWith("1:") || time.startsWith("01:") ? `a la ${time}` : `a las ${time}`;
}

export function formatPercent(n: number, locale: Locale): string {
  return locale === "en" ? `${n}%` : `${n} %`;
}
