// Texts of the phone layout's bars.
import type { Locale } from "@/lib/languages";

export const TAB_BAR_TEXT: Readonly<Record<Locale, { start: string; replace: string }>> = {
  en: { start: "Open on launch", replace: "Replace with" },
  ru: { start: "Открывать при запуске", replace: "Заменить на" },
  uk: { start: "Відкривати під час запуску", replace: "Замінити на" },
  ro: { start: "Deschide la pornire", replace: "Înlocuiește cu" },
  de: { start: "Beim Start öffnen", replace: "Ersetzen durch" },
  fr: { start: "Ouvrir au démarrage", replace: "Remplacer par" },
  es: { start: "Abrir al iniciar", replace: "Reemplazar por" },
};

export const TOP_BAR_TEXT: Readonly<Record<Locale, { back: string; agent: string; create: string; account: string }>> = {
  en: { back: "Back", agent: "Agent", create: "Create", account: "Account menu" },
  ru: { back: "Назад", agent: "Агент", create: "Создать", account: "Меню аккаунта" },
  uk: { back: "Назад", agent: "Агент", create: "Створити", account: "Меню акаунта" },
  ro: { back: "Înapoi", agent: "Agent", create: "Creează", account: "Meniul contului" },
  de: { back: "Zurück", agent: "Agent", create: "Erstellen", account: "Kontomenü" },
  fr: { back: "Retour", agent: "Agent", create: "Créer", account: "Menu du compte" },
  es: { back: "Atrás", agent: "Agente", create: "Crear", account: "Menú de la cuenta" },
};
