// Texts of the shortcut help sheet.
import type { PerLocale } from "@/commands/screens";

export type ShortcutUiText = {
  title: string;
  settingsDesc: string;
  then: string;
  or: string;
  close: string;
  note: string;
  groups: { general: string; go: string; schedule: string; fields: string };
  hints: { go: string; schedule: string };
};

export const SHORTCUT_UI: PerLocale<ShortcutUiText> = {
  en: {
    title: "Keyboard shortcuts",
    settingsDesc: "Every key combination in one list",
    then: "then",
    or: "or",
    close: "Close",
    note: "Single keys are off while you type in a field or a dialog is open.",
    groups: { general: "General", go: "Go to a screen", schedule: "Schedule", fields: "Dialogs and fields" },
    hints: { go: "Press G, then a key", schedule: "On the Schedule screen" },
  },
  ru: {
    title: "Горячие клавиши",
    settingsDesc: "Все сочетания клавиш в одном списке",
    then: "затем",
    or: "или",
    close: "Закрыть",
    note: "Одиночные клавиши не работают, пока вы вводите текст в поле или открыто окно.",
    groups: { general: "Общие", go: "Переход по экранам", schedule: "Расписание", fields: "Окна и поля" },
    hints: { go: "Нажмите G, затем клавишу", schedule: "На экране «Расписание»" },
  },
  uk: {
    title: "Гарячі клавіші",
    settingsDesc: "Усі поєднання клавіш в одному списку",
    then: "потім",
    or: "або",
    close: "Закрити",
    note: "Окремі клавіші не працюють, поки ви вводите текст у полі або відкрите вікно.",
    groups: { general: "Загальні", go: "Перехід між екранами", schedule: "Розклад", fields: "Вікна та поля" },
    hints: { go: "Натисніть G, потім клавішу", schedule: "На екрані «Розклад»" },
  },
  ro: {
    title: "Scurtături de la tastatură",
    settingsDesc: "Toate combinațiile de taste într-o singură listă",
    then: "apoi",
    or: "sau",
    close: "Închide",
    note: "Tastele simple sunt dezactivate cât scrii într-un câmp sau când este deschisă o fereastră.",
    groups: { general: "General", go: "Navigare între ecrane", schedule: "Program", fields: "Ferestre și câmpuri" },
    hints: { go: "Apasă G, apoi o tastă", schedule: "Pe ecranul Program" },
  },
  de: {
    title: "Tastenkürzel",
    settingsDesc: "Alle Tastenkombinationen in einer Liste",
    then: "dann",
    or: "oder",
    close: "Schließen",
    note: "Einzelne Tasten sind aus, solange du in ein Feld tippst oder ein Fenster offen ist.",
    groups: { general: "Allgemein", go: "Zu einem Bildschirm wechseln", schedule: "Kalender", fields: "Fenster und Felder" },
    hints: { go: "Drücke G, dann eine Taste", schedule: "Im Bildschirm »Kalender«" },
  },
  fr: {
    title: "Raccourcis clavier",
    settingsDesc: "Toutes les combinaisons de touches dans une seule liste",
    then: "puis",
    or: "ou",
    close: "Fermer",
    note: "Les touches seules sont désactivées pendant que tu écris dans un champ ou qu'une fenêtre est ouverte.",
    groups: { general: "Général", go: "Aller à un écran", schedule: "Planning", fields: "Fenêtres et champs" },
    hints: { go: "Appuie sur G, puis sur une touche", schedule: "Sur l'écran Planning" },
  },
  es: {
    title: "Atajos de teclado",
    settingsDesc: "Todas las combinaciones de teclas en una sola lista",
    then: "luego",
    or: "o",
    close: "Cerrar",
    note: "Las teclas sueltas se desactivan mientras escribes en un campo o hay una ventana abierta.",
    groups: { general: "General", go: "Ir a una pantalla", schedule: "Agenda", fields: "Ventanas y campos" },
    hints: { go: "Pulsa G y luego una tecla", schedule: "En la pantalla Agenda" },
  },
};
