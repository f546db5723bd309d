import type { StepCopy } from "../copy-types";

export const COPY_PROGRESS: StepCopy = {
  en: {
    "progress.level": { title: "Your level", body: "Every bit of XP fills this ring. A full ring is the next level." },
    "progress.hub": { title: "Your progress lives here", body: "Switch between Goals, Rewards and Stats right here." },
    "progress.period": { title: "Switch the period", body: "Change the period to see your trend over a week, a month or longer." },
  },
  ru: {
    "progress.level": { title: "Твой уровень", body: "Каждое очко XP заполняет это кольцо. Полное кольцо — следующий уровень." },
    "progress.hub": { title: "Здесь живёт твой прогресс", body: "Переключайся между целями, наградами и статистикой прямо здесь." },
    "progress.period": { title: "Смени период", body: "Поменяй период, чтобы увидеть динамику за неделю, месяц или дольше." },
  },
  uk: {
    "progress.level": { title: "Твій рівень", body: "Кожне очко XP заповнює це кільце. Повне кільце — наступний рівень." },
    "progress.hub": { title: "Тут живе твій прогрес", body: "Перемикайся між цілями, нагородами й статистикою просто тут." },
    "progress.period": { title: "Зміни період", body: "Зміни період, щоб побачити динаміку за тиждень, місяць або довше." },
  },
  ro: {
    "progress.level": { title: "Nivelul tău", body: "Fiecare punct de XP umple acest inel. Un inel plin e nivelul următor." },
    "progress.hub": { title: "Aici stă progresul tău", body: "Comută între Obiective, Recompense și Statistici chiar aici." },
    "progress.period": { title: "Schimbă perioada", body: "Schimbă perioada ca să vezi tendința pe o săptămână, o lună sau mai mult." },
  },
  de: {
    "progress.level": { title: "Dein Level", body: "Jedes bisschen XP füllt diesen Ring. Ein voller Ring ist das nächste Level." },
    "progress.hub": { title: "Hier wohnt dein Fortschritt", body: "Wechsle direkt hier zwischen Zielen, Belohnungen und Statistik." },
    "progress.period": { title: "Zeitraum wechseln", body: "Ändere den Zeitraum, um deinen Verlauf über eine Woche, einen Monat oder länger zu sehen." },
  },
  fr: {
    "progress.level": { title: "Ton niveau", body: "Chaque XP remplit cet anneau. Un anneau plein, c'est le niveau suivant." },
    "progress.hub": { title: "Ta progression est ici", body: "Passe des objectifs aux récompenses et aux statistiques ici même." },
    "progress.period": { title: "Change la période", body: "Change la période pour voir ta tendance sur une semaine, un mois ou plus." },
  },
  es: {
    "progress.level": { title: "Tu nivel", body: "Cada punto de XP llena este anillo. Un anillo lleno es el siguiente nivel." },
    "progress.hub": { title: "Aquí vive tu progreso", body: "Cambia entre Metas, Recompensas y Estadísticas aquí mismo." },
    "progress.period": { title: "Cambia el periodo", body: "Cambia el periodo para ver tu tendencia en una semana, un mes o más." },
  },
};
