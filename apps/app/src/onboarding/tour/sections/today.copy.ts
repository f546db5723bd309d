import type { StepCopy } from "../copy-types";

export const COPY_TODAY: StepCopy = {
  en: {
    "today.add": { title: "Add your first task", body: "Type something small you will do today and confirm. It shows up right below." },
    "today.tick": { title: "Done? Tick it", body: "Tap the circle when the task is done. XP goes to your level, and closed tasks move today's quests." },
    "today.quests": { title: "Quests reset every day", body: "When one fills up, tap it to collect bonus XP and coins. Unclaimed quests lapse with the day." },
  },
  ru: {
    "today.add": { title: "Добавь первую задачу", body: "Впиши что-то небольшое, что сделаешь сегодня, и подтверди. Задача появится чуть ниже." },
    "today.tick": { title: "Готово? Отметь", body: "Нажми на кружок, когда задача выполнена. XP идёт в уровень, а закрытые задачи двигают сегодняшние квесты." },
    "today.quests": {
      title: "Квесты обновляются каждый день",
      body: "Когда квест заполнится, нажми на него и забери бонусные XP и монеты. Незабранные квесты сгорают вместе с днём.",
    },
  },
  uk: {
    "today.add": { title: "Додай першу задачу", body: "Впиши щось невелике, що зробиш сьогодні, і підтверди. Задача з'явиться трохи нижче." },
    "today.tick": { title: "Готово? Познач", body: "Натисни на кружечок, коли задачу виконано. XP іде в рівень, а закриті задачі рухають сьогоднішні квести." },
    "today.quests": { title: "Квести оновлюються щодня", body: "Коли квест заповниться, натисни на нього й забери бонусні XP і монети. Незабрані квести згорають разом із днем." },
  },
  ro: {
    "today.add": { title: "Adaugă prima sarcină", body: "Scrie ceva mic pe care îl faci azi și confirmă. Apare imediat dedesubt." },
    "today.tick": { title: "Gata? Bifează", body: "Apasă cercul când sarcina e gata. XP merge la nivelul tău, iar sarcinile închise avansează misiunile de azi." },
    "today.quests": { title: "Misiunile se reînnoiesc zilnic", body: "Când una se umple, apas-o ca să iei XP și monede bonus. Misiunile nerevendicate expiră odată cu ziua." },
  },
  de: {
    "today.add": { title: "Deine erste Aufgabe", body: "Tippe etwas Kleines ein, das du heute erledigst, und bestätige. Es erscheint gleich darunter." },
    "today.tick": {
      title: "Erledigt? Abhaken",
      body: "Tippe auf den Kreis, wenn die Aufgabe erledigt ist. XP fließt in dein Level, und erledigte Aufgaben bringen die heutigen Quests voran.",
    },
    "today.quests": { title: "Quests starten jeden Tag neu", body: "Ist eine voll, tippe sie an und hol dir Bonus-XP und Münzen. Nicht abgeholte Quests verfallen mit dem Tag." },
  },
  fr: {
    "today.add": { title: "Ajoute ta première tâche", body: "Écris une petite chose que tu feras aujourd'hui et valide. Elle apparaît juste en dessous." },
    "today.tick": { title: "Fini ? Coche", body: "Touche le cercle quand la tâche est faite. Les XP vont à ton niveau, et les tâches terminées font avancer les quêtes du jour." },
    "today.quests": {
      title: "Les quêtes repartent chaque jour",
      body: "Quand une quête est pleine, touche-la pour récupérer XP et pièces bonus. Les quêtes non récupérées expirent avec la journée.",
    },
  },
  es: {
    "today.add": { title: "Añade tu primera tarea", body: "Escribe algo pequeño que harás hoy y confirma. Aparece justo debajo." },
    "today.tick": { title: "¿Hecho? Márcalo", body: "Toca el círculo cuando la tarea esté hecha. La XP va a tu nivel y las tareas cerradas hacen avanzar las misiones de hoy." },
    "today.quests": { title: "Las misiones se renuevan cada día", body: "Cuando una se llene, tócala para cobrar XP y monedas extra. Las misiones sin cobrar caducan con el día." },
  },
};
