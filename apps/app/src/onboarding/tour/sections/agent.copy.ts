import type { StepCopy } from "../copy-types";

export const COPY_AGENT: StepCopy = {
  en: { "agent.entry": { title: "Ask the agent", body: "It can plan your day or edit tasks and goals for you. It needs an OpenRouter key." } },
  ru: { "agent.entry": { title: "Спроси агента", body: "Он может спланировать твой день или поправить задачи и цели за тебя. Ему нужен ключ OpenRouter." } },
  uk: { "agent.entry": { title: "Запитай агента", body: "Він може спланувати твій день або виправити задачі й цілі за тебе. Йому потрібен ключ OpenRouter." } },
  ro: { "agent.entry": { title: "Întreabă agentul", body: "Îți poate planifica ziua sau edita sarcini și obiective în locul tău. Are nevoie de o cheie OpenRouter." } },
  de: { "agent.entry": { title: "Frag den Agenten", body: "Er kann deinen Tag planen oder Aufgaben und Ziele für dich bearbeiten. Er braucht einen OpenRouter-Schlüssel." } },
  fr: { "agent.entry": { title: "Demande à l'agent", body: "Il peut planifier ta journée ou modifier tâches et objectifs pour toi. Il lui faut une clé OpenRouter." } },
  es: { "agent.entry": { title: "Pregunta al agente", body: "Puede planificar tu día o editar tareas y metas por ti. Necesita una clave de OpenRouter." } },
};

export const COPY_FINISH: StepCopy = {
  en: {
    "finish.done": {
      title: "That's the tour",
      body: "Now you know how to make and change things. Take the tour again from Settings, where the guide explains the method in depth.",
    },
  },
  ru: {
    "finish.done": {
      title: "Вот и весь тур",
      body: "Теперь ты знаешь, как создавать и менять вещи. Тур можно пройти снова в настройках, там же руководство подробно объясняет метод.",
    },
  },
  uk: {
    "finish.done": {
      title: "Ось і весь тур",
      body: "Тепер ти знаєш, як створювати й змінювати речі. Тур можна пройти знову в налаштуваннях, там же посібник докладно пояснює метод.",
    },
  },
  ro: { "finish.done": { title: "Asta a fost turul", body: "Acum știi cum să creezi și să schimbi lucruri. Reia turul din Setări, unde ghidul explică metoda pe larg." } },
  de: {
    "finish.done": {
      title: "Das war die Tour",
      body: "Jetzt weißt du, wie man Dinge anlegt und ändert. Starte die Tour jederzeit neu in den Einstellungen, wo der Leitfaden die Methode ausführlich erklärt.",
    },
  },
  fr: {
    "finish.done": {
      title: "C'est la fin de la visite",
      body: "Tu sais maintenant créer et modifier des éléments. Refais la visite depuis les Réglages, où le guide explique la méthode en détail.",
    },
  },
  es: { "finish.done": { title: "Ese fue el recorrido", body: "Ya sabes crear y cambiar cosas. Repite el recorrido desde Ajustes, donde la guía explica el método a fondo." } },
};
