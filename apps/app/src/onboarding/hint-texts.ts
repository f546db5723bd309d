// Texts of the "?" help button, the XP guide link and the notice that coin
// penalties are off.
import type { Locale } from "@/lib/languages";

import { N } from "./help-numbers";

export type HelpHintText = { prefix: string; close: string };

export const HELP_HINT_TEXT: Readonly<Record<Locale, HelpHintText>> = {
  en: { prefix: "What is this", close: "Got it" },
  ru: { prefix: "Что это", close: "Понятно" },
  uk: { prefix: "Що це", close: "Зрозуміло" },
  ro: { prefix: "Ce este asta", close: "Am înțeles" },
  de: { prefix: "Was ist das", close: "Verstanden" },
  fr: { prefix: "Qu'est-ce que c'est", close: "J'ai compris" },
  es: { prefix: "¿Qué es esto?", close: "Entendido" },
};

export type XpGuideText = { open: string; title: string; intro: string; difficulty: string; coins: string; bonus: string; pace: string; gotIt: string };

export const XP_GUIDE_TEXT: Readonly<Record<Locale, XpGuideText>> = {
  en: {
    open: "How much?",
    title: "How much XP to give",
    intro: "A task earns by its difficulty. The form fills these in; change them when something matters more or less to you.",
    difficulty: "Difficulty",
    coins: "Coins",
    bonus: "A stage or a goal: a bonus of about a quarter of the XP inside it.",
    pace: `Level 2 takes ${N.level2} XP; an ordinary day of 3-4 tasks is 60-100 XP.`,
    gotIt: HELP_HINT_TEXT.en.close,
  },
  ru: {
    open: "Сколько?",
    title: "Сколько XP давать",
    intro: "Задача зарабатывает по сложности. Форма подставляет эти значения; меняй их, когда что-то важнее или менее важно для тебя.",
    difficulty: "Сложность",
    coins: "Монеты",
    bonus: "Этап или цель: бонус примерно в четверть XP того, что внутри.",
    pace: `Уровень 2 требует ${N.level2} XP; обычный день из 3–4 задач — это 60–100 XP.`,
    gotIt: HELP_HINT_TEXT.ru.close,
  },
  uk: {
    open: "Скільки?",
    title: "Скільки XP давати",
    intro: "Задача заробляє за складністю. Форма підставляє ці значення; змінюй їх, коли щось важить для тебе більше чи менше.",
    difficulty: "Складність",
    coins: "Монети",
    bonus: "Етап чи ціль: бонус приблизно в чверть XP того, що всередині.",
    pace: `Рівень 2 потребує ${N.level2} XP; звичайний день із 3–4 задач — це 60–100 XP.`,
    gotIt: HELP_HINT_TEXT.uk.close,
  },
  ro: {
    open: "Cât?",
    title: "Cât XP să dai",
    intro: "O sarcină câștigă după dificultate. Formularul completează valorile; schimbă-le când ceva contează mai mult sau mai puțin pentru tine.",
    difficulty: "Dificultate",
    coins: "Monede",
    bonus: "O etapă sau un obiectiv: un bonus de cam un sfert din XP-ul dinăuntru.",
    pace: `Nivelul 2 cere ${N.level2} XP; o zi obișnuită cu 3-4 sarcini înseamnă 60-100 XP.`,
    gotIt: HELP_HINT_TEXT.ro.close,
  },
  de: {
    open: "Wie viel?",
    title: "Wie viel XP vergeben",
    intro: "Eine Aufgabe verdient nach ihrer Schwierigkeit. Das Formular trägt die Werte ein; ändere sie, wenn dir etwas mehr oder weniger bedeutet.",
    difficulty: "Schwierigkeit",
    coins: "Münzen",
    bonus: "Eine Etappe oder ein Ziel: ein Bonus von etwa einem Viertel der XP darin.",
    pace: `Level 2 braucht ${N.level2} XP; ein gewöhnlicher Tag mit 3-4 Aufgaben bringt 60-100 XP.`,
    gotIt: HELP_HINT_TEXT.de.close,
  },
  fr: {
    open: "Combien ?",
    title: "Combien d'XP donner",
    intro: "Une tâche rapporte selon sa difficulté. Le formulaire remplit ces valeurs ; change-les quand une chose compte plus ou moins pour toi.",
    difficulty: "Difficulté",
    coins: "Pièces",
    bonus: "Une étape ou un objectif : un bonus d'environ un quart des XP qu'il contient.",
    pace: `Le niveau 2 demande ${N.level2} XP ; une journée ordinaire de 3-4 tâches fait 60-100 XP.`,
    gotIt: HELP_HINT_TEXT.fr.close,
  },
  es: {
    open: "¿Cuánto?",
    title: "Cuánta XP dar",
    intro: "Una tarea gana según su dificultad. El formulario rellena estos valores; cámbialos cuando algo te importe más o menos.",
    difficulty: "Dificultad",
    coins: "Monedas",
    bonus: "Una etapa o una meta: un extra de cerca de un cuarto de la XP que contiene.",
    pace: `El nivel 2 pide ${N.level2} XP; un día normal de 3-4 tareas son 60-100 XP.`,
    gotIt: HELP_HINT_TEXT.es.close,
  },
};

export const PENALTIES_OFF_COPY: Readonly<Record<Locale, { hint: string; off: string }>> = {
  en: { hint: "Penalties are off. Turn them on in Settings > Gamification", off: "Penalties off" },
  ru: { hint: "Штрафы выключены. Включи их в Настройки > Геймификация", off: "Штрафы выключены" },
  uk: { hint: "Штрафи вимкнено. Увімкни їх у Налаштування > Гейміфікація", off: "Штрафи вимкнено" },
  ro: { hint: "Penalizările sunt oprite. Pornește-le din Setări > Gamificare", off: "Penalizări oprite" },
  de: { hint: "Strafen sind aus. Schalte sie unter Einstellungen > Gamification ein", off: "Strafen aus" },
  fr: { hint: "Les pénalités sont désactivées. Active-les dans Réglages > Gamification", off: "Pénalités désactivées" },
  es: { hint: "Las penalizaciones están desactivadas. Actívalas en Ajustes > Gamificación", off: "Penalizaciones desactivadas" },
};
