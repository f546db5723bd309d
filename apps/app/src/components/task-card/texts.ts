// Texts of the task card.
import type { Locale } from "@/lib/languages";

type CardText = {
  today: string;
  tomorrow: string;
  yesterday: string;
  howDidItGo: string;
  skip: string;
  alreadyToday: string;
  overdue: (n: number, dayWord: string) => string;
  missedSlot: (slot: string) => string;
  due: (when: string) => string;
};

export const TASK_CARD_TEXT: Readonly<Record<Locale, CardText>> = {
  en: {
    today: "Today",
    tomorrow: "Tomorrow",
    yesterday: "Yesterday",
    howDidItGo: "How did it go?",
    skip: "Skip",
    alreadyToday: "Already checked in today, the next one counts tomorrow",
    overdue: (n, w) => `Overdue ${n} ${w}`,
    missedSlot: (s) => `Missed slot · ${s}`,
    due: (w) => `Due ${w}`,
  },
  ru: {
    today: "Сегодня",
    tomorrow: "Завтра",
    yesterday: "Вчера",
    howDidItGo: "Как получилось?",
    skip: "Пропустить",
    alreadyToday: "Сегодня уже отмечено, следующая отметка засчитается завтра",
    overdue: (n, w) => `Просрочено ${n} ${w}`,
    missedSlot: (s) => `Пропущен слот · ${s}`,
    due: (w) => `До ${w}`,
  },
  uk: {
    today: "Сьогодні",
    tomorrow: "Завтра",
    yesterday: "Вчора",
    howDidItGo: "Як вийшло?",
    skip: "Пропустити",
    alreadyToday: "Сьогодні вже позначено, наступна відмітка зарахується завтра",
    overdue: (n, w) => `Прострочено ${n} ${w}`,
    missedSlot: (s) => `Пропущено слот · ${s}`,
    due: (w) => `До ${w}`,
  },
  ro: {
    today: "Azi",
    tomorrow: "Mâine",
    yesterday: "Ieri",
    howDidItGo: "Cum a mers?",
    skip: "Omite",
    alreadyToday: "Azi e deja bifat, următoarea bifare se numără mâine",
    overdue: (n, w) => `Restantă de ${n} ${w}`,
    missedSlot: (s) => `Interval ratat · ${s}`,
    due: (w) => `Până la ${w}`,
  },
  de: {
    today: "Heute",
    tomorrow: "Morgen",
    yesterday: "Gestern",
    howDidItGo: "Wie lief es?",
    skip: "Überspringen",
    alreadyToday: "Heute schon abgehakt, der nächste Check-in zählt morgen",
    overdue: (n, w) => `${n} ${w} überfällig`,
    missedSlot: (s) => `Termin verpasst · ${s}`,
    due: (w) => `Bis ${w}`,
  },
  fr: {
    today: "Aujourd'hui",
    tomorrow: "Demain",
    yesterday: "Hier",
    howDidItGo: "Comment ça s'est passé ?",
    skip: "Passer",
    alreadyToday: "Déjà cochée aujourd'hui, la prochaine validation compte demain",
    overdue: (n, w) => `En retard de ${n} ${w}`,
    missedSlot: (s) => `Créneau manqué · ${s}`,
    due: (w) => `Avant ${w}`,
  },
  es: {
    today: "Hoy",
    tomorrow: "Mañana",
    yesterday: "Ayer",
    howDidItGo: "¿Cómo te fue?",
    skip: "Omitir",
    alreadyToday: "Ya marcaste hoy, el próximo registro cuenta mañana",
    overdue: (n, w) => `Vencida hace ${n} ${w}`,
    missedSlot: (s) => `Franja perdida · ${s}`,
    due: (w) => `Antes de ${w}`,
  },
};
