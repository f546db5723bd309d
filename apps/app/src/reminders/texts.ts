// What reminders say, in the seven interface languages: fixed phrases, and
// pools of six variants chosen by a stable hash of the reminder's day and
// item, so one reminder keeps its words while the days differ.
import { atTimeEs } from "@/lib/languages";
import type { Locale } from "@/lib/languages";
import type { BlockType } from "@/types/records";

export type Phrases = {
  before: (minutes: number, title: string) => string;
  startsAt: (time: string) => string;
  startNow: string;
  dueTomorrow: (title: string) => string;
  dueToday: (title: string) => string;
  deadlineOf: { task: string; stage: string; goal: string };
  streakTitle: string;
  habits: readonly string[];
  tasks: readonly string[];
  block: Readonly<Record<BlockType, string>>;
};

export const PHRASES: Readonly<Record<Locale, Phrases>> = {
  en: {
    before: (m, t) => `In ${m} min: ${t}`,
    startsAt: (time) => `Starts at ${time}`,
    startNow: "Time to start",
    dueTomorrow: (t) => `Due tomorrow: ${t}`,
    dueToday: (t) => `Due today: ${t}`,
    deadlineOf: { task: "Task deadline", stage: "Stage deadline", goal: "Goal deadline" },
    streakTitle: "Not checked in yet",
    habits: ["habit", "habits"],
    tasks: ["task", "tasks"],
    block: { task: "Task", habit: "Habit", rest: "Rest", free: "Free time" },
  },
  ru: {
    before: (m, t) => `Через ${m} мин: ${t}`,
    startsAt: (time) => `Начало в ${time}`,
    startNow: "Пора начинать",
    dueTomorrow: (t) => `Срок завтра: ${t}`,
    dueToday: (t) => `Срок сегодня: ${t}`,
    deadlineOf: { task: "Срок задачи", stage: "Срок этапа", goal: "Срок цели" },
    streakTitle: "Ещё не отмечено",
    habits: ["привычка", "привычки", "привычек"],
    tasks: ["задача", "задачи", "задач"],
    block: { task: "Задача", habit: "Привычка", rest: "Отдых", free: "Свободное время" },
  },
  uk: {
    before: (m, t) => `За ${m} хв: ${t}`,
    startsAt: (time) => `Початок о ${time}`,
    startNow: "Час починати",
    dueTomorrow: (t) => `Термін завтра: ${t}`,
    dueToday: (t) => `Термін сьогодні: ${t}`,
    deadlineOf: { task: "Термін завдання", stage: "Термін етапу", goal: "Термін цілі" },
    streakTitle: "Ще не відмічено",
    habits: ["звичка", "звички", "звичок"],
    tasks: ["завдання", "завдання", "завдань"],
    block: { task: "Завдання", habit: "Звичка", rest: "Відпочинок", free: "Вільний час" },
  },
  ro: {
    before: (m, t) => `În ${m} min: ${t}`,
    startsAt: (time) => `Începe la ${time}`,
    startNow: "E timpul să începi",
    dueTomorrow: (t) => `Termen mâine: ${t}`,
    dueToday: (t) => `Termen azi: ${t}`,
    deadlineOf: { task: "Termenul sarcinii", stage: "Termenul etapei", goal: "Termenul obiectivului" },
    streakTitle: "Nebifat încă",
    habits: ["obicei", "obiceiuri"],
    tasks: ["sarcină", "sarcini"],
    block: { task: "Sarcină", habit: "Obicei", rest: "Odihnă", free: "Timp liber" },
  },
  de: {
    before: (m, t) => `In ${m} Min.: ${t}`,
    startsAt: (time) => `Beginnt um ${time}`,
    startNow: "Zeit anzufangen",
    dueTomorrow: (t) => `Morgen fällig: ${t}`,
    dueToday: (t) => `Heute fällig: ${t}`,
    deadlineOf: { task: "Frist der Aufgabe", stage: "Frist der Etappe", goal: "Frist des Ziels" },
    streakTitle: "Noch nicht abgehakt",
    habits: ["Gewohnheit", "Gewohnheiten"],
    tasks: ["Aufgabe", "Aufgaben"],
    block: { task: "Aufgabe", habit: "Gewohnheit", rest: "Pause", free: "Freie Zeit" },
  },
  fr: {
    before: (m, t) => `Dans ${m} min : ${t}`,
    startsAt: (time) => `Commence à ${time}`,
    startNow: "C’est l’heure de commencer",
    dueTomorrow: (t) => `Échéance demain : ${t}`,
    dueToday: (t) => `Échéance aujourd’hui : ${t}`,
    deadlineOf: { task: "Échéance de la tâche", stage: "Échéance de l’étape", goal: "Échéance de l’objectif" },
    streakTitle: "Pas encore coché",
    habits: ["habitude", "habitudes"],
    tasks: ["tâche", "tâches"],
    block: { task: "Tâche", habit: "Habitude", rest: "Repos", free: "Temps libre" },
  },
  es: {
    before: (m, t) => `En ${m} min: ${t}`,
    startsAt: (time) => `Empieza ${atTimeEs(time)}`,
    startNow: "Hora de empezar",
    dueTomorrow: (t) => `Vence mañana: ${t}`,
    dueToday: (t) => `Vence hoy: ${t}`,
    deadlineOf: { task: "Plazo de la tarea", stage: "Plazo de la etapa", goal: "Plazo del objetivo" },
    streakTitle: "Aún sin marcar",
    habits: ["hábito", "hábitos"],
    tasks: ["tarea", "tareas"],
    block: { task: "Tarea", habit: "Hábito", rest: "Descanso", free: "Tiempo libre" },
  },
};

type Pair = readonly [string, string];
type Pool<T> = Readonly<Record<Locale, readonly T[]>>;

export const MORNING_TITLES: Pool<string> = {
  en: ["Plan for the day", "Today at a glance", "Good morning, here is today", "Your day ahead", "What today holds", "Today's lineup"],
  ru: ["План на день", "Сегодня коротко", "Доброе утро, вот ваш день", "Ваш день впереди", "Что ждёт сегодня", "Дела на сегодня"],
  uk: ["План на день", "Сьогодні коротко", "Доброго ранку, ось ваш день", "Ваш день попереду", "Що чекає сьогодні", "Справи на сьогодні"],
  ro: ["Planul zilei", "Ziua de azi pe scurt", "Bună dimineața, iată ziua de azi", "Ziua care te așteaptă", "Ce aduce ziua de azi", "Lista de azi"],
  de: ["Plan für den Tag", "Heute auf einen Blick", "Guten Morgen, das ist heute dran", "Dein Tag", "Was heute ansteht", "Heute auf dem Zettel"],
  fr: ["Le plan du jour", "Aujourd’hui en bref", "Bonjour, voici votre journée", "Votre journée", "Ce qui vous attend aujourd’hui", "Au programme aujourd’hui"],
  es: ["Plan del día", "Hoy de un vistazo", "Buenos días, esto es hoy", "Tu día", "Lo que trae hoy", "Lo de hoy"],
};

export const MORNING_EMPTY: Pool<Pair> = {
  en: [
    ["A fresh day", "Nothing planned yet. Take a minute to plan it?"],
    ["Good morning", "Today is still open. Pick what matters in morvanith."],
    ["Plan your day", "Your list is empty. Add a task or two to get going."],
    ["New day, clean slate", "Open morvanith and decide what today is for."],
    ["Start with a small plan", "Even one task makes the day easier to begin."],
    ["Morning check-in", "Nothing on the list yet. Want to set the day up?"],
  ],
  ru: [
    ["Новый день", "Пока ничего не запланировано. Потратите минуту на план?"],
    ["Доброе утро", "День ещё свободен. Выберите главное в morvanith."],
    ["Спланируйте день", "Список пуст. Добавьте пару задач, чтобы начать."],
    ["Новый день с чистого листа", "Откройте morvanith и решите, чему посвятить день."],
    ["Начните с малого плана", "Даже одна задача помогает начать день."],
    ["Утренняя отметка", "В списке пока пусто. Настроим день?"],
  ],
  uk: [
    ["Новий день", "Поки нічого не заплановано. Приділите хвилину плану?"],
    ["Доброго ранку", "День ще вільний. Оберіть головне в morvanith."],
    ["Сплануйте день", "Список порожній. Додайте одне-два завдання, щоб почати."],
    ["Новий день з чистого аркуша", "Відкрийте morvanith і вирішіть, чому присвятити день."],
    ["Почніть з малого плану", "Навіть одне завдання допомагає почати день."],
    ["Ранкова перевірка", "У списку поки порожньо. Налаштуємо день?"],
  ],
  ro: [
    ["O zi nouă", "Nimic planificat încă. Îți faci un minut pentru plan?"],
    ["Bună dimineața", "Ziua e încă liberă. Alege ce contează în morvanith."],
    ["Planifică-ți ziua", "Lista e goală. Adaugă o sarcină sau două ca să pornești."],
    ["Zi nouă, pagină albă", "Deschide morvanith și hotărăște pentru ce e ziua de azi."],
    ["Începe cu un plan mic", "Chiar și o singură sarcină face ziua mai ușor de început."],
    ["Verificarea de dimineață", "Nimic pe listă încă. Pregătim ziua?"],
  ],
  de: [
    ["Ein neuer Tag", "Noch nichts geplant. Nimmst du dir eine Minute dafür?"],
    ["Guten Morgen", "Der Tag ist noch offen. Wähle in morvanith, was zählt."],
    ["Plane deinen Tag", "Deine Liste ist leer. Ein, zwei Aufgaben und es geht los."],
    ["Neuer Tag, leeres Blatt", "Öffne morvanith und entscheide, wofür heute da ist."],
    ["Fang mit einem kleinen Plan an", "Schon eine Aufgabe macht den Start leichter."],
    ["Morgen-Check", "Noch nichts auf der Liste. Tag einrichten?"],
  ],
  fr: [
    ["Une nouvelle journée", "Rien de prévu pour l’instant. Une minute pour planifier ?"],
    ["Bonjour", "La journée est encore libre. Choisissez l’essentiel dans morvanith."],
    ["Planifiez votre journée", "Votre liste est vide. Ajoutez une ou deux tâches pour démarrer."],
    ["Nouvelle journée, page blanche", "Ouvrez morvanith et décidez à quoi servira aujourd’hui."],
    ["Commencez petit", "Même une seule tâche aide à lancer la journée."],
    ["Point du matin", "Rien sur la liste pour l’instant. On prépare la journée ?"],
  ],
  es: [
    ["Un día nuevo", "Aún no hay nada planeado. ¿Un minuto para planificarlo?"],
    ["Buenos días", "El día sigue libre. Elige lo importante en morvanith."],
    ["Planifica tu día", "Tu lista está vacía. Añade una o dos tareas para arrancar."],
    ["Día nuevo, hoja en blanco", "Abre morvanith y decide para qué es hoy."],
    ["Empieza con un plan pequeño", "Incluso una tarea hace más fácil empezar el día."],
    ["Repaso de la mañana", "Aún no hay nada en la lista. ¿Preparamos el día?"],
  ],
};

export const EVENING_NOTHING: Pool<Pair> = {
  en: [
    ["How did the day go?", "Mark what you did today, even the small things."],
    ["Evening check-in", "Open morvanith and note what got done."],
    ["Wrap up the day", "A minute to record today's wins, big or small."],
    ["Before you wind down", "Tick off whatever you managed today."],
    ["End of the day", "Add or mark what you did, so it counts."],
    ["Quick look back", "What did you get done today? Log it while it is fresh."],
  ],
  ru: [
    ["Как прошёл день?", "Отметьте, что сделали сегодня, даже мелочи."],
    ["Вечерняя отметка", "Откройте morvanith и отметьте сделанное."],
    ["Подведите итог дня", "Минута, чтобы записать сегодняшние победы, большие и маленькие."],
    ["Перед отдыхом", "Отметьте всё, что удалось сегодня."],
    ["Конец дня", "Добавьте или отметьте сделанное, чтобы оно засчиталось."],
    ["Короткий взгляд назад", "Что удалось сегодня? Запишите, пока помните."],
  ],
  uk: [
    ["Як минув день?", "Відмітьте, що зробили сьогодні, навіть дрібниці."],
    ["Вечірня перевірка", "Відкрийте morvanith і відмітьте зроблене."],
    ["Підбийте підсумок дня", "Хвилина, щоб записати сьогоднішні перемоги, великі й малі."],
    ["Перед відпочинком", "Відмітьте все, що вдалося сьогодні."],
    ["Кінець дня", "Додайте або відмітьте зроблене, щоб воно зарахувалося."],
    ["Короткий погляд назад", "Що вдалося сьогодні? Запишіть, поки пам’ятаєте."],
  ],
  ro: [
    ["Cum a fost ziua?", "Bifează ce ai făcut azi, chiar și lucrurile mici."],
    ["Verificarea de seară", "Deschide morvanith și notează ce ai terminat."],
    ["Încheie ziua", "Un minut ca să notezi reușitele de azi, mari sau mici."],
    ["Înainte să te relaxezi", "Bifează tot ce ai reușit azi."],
    ["Sfârșitul zilei", "Adaugă sau bifează ce ai făcut, ca să conteze."],
    ["O privire înapoi", "Ce ai reușit azi? Notează cât e proaspăt."],
  ],
  de: [
    ["Wie war der Tag?", "Hake ab, was du heute geschafft hast, auch Kleinigkeiten."],
    ["Abend-Check", "Öffne morvanith und halte fest, was erledigt ist."],
    ["Schließ den Tag ab", "Eine Minute für die Erfolge von heute, groß oder klein."],
    ["Bevor du abschaltest", "Hake ab, was du heute geschafft hast."],
    ["Feierabend", "Trag ein oder hake ab, was du getan hast, damit es zählt."],
    ["Kurzer Rückblick", "Was hast du heute erledigt? Halte es fest, solange es frisch ist."],
  ],
  fr: [
    ["Comment s’est passée la journée ?", "Cochez ce que vous avez fait aujourd’hui, même les petites choses."],
    ["Point du soir", "Ouvrez morvanith et notez ce qui est fait."],
    ["Bouclez la journée", "Une minute pour noter les victoires du jour, grandes ou petites."],
    ["Avant de décrocher", "Cochez tout ce que vous avez réussi aujourd’hui."],
    ["Fin de journée", "Ajoutez ou cochez ce que vous avez fait, pour que ça compte."],
    ["Petit retour en arrière", "Qu’avez-vous fait aujourd’hui ? Notez-le tant que c’est frais."],
  ],
  es: [
    ["¿Qué tal el día?", "Marca lo que hiciste hoy, incluso lo pequeño."],
    ["Repaso de la tarde", "Abre morvanith y anota lo que hiciste."],
    ["Cierra el día", "Un minuto para apuntar los logros de hoy, grandes o pequeños."],
    ["Antes de desconectar", "Marca todo lo que lograste hoy."],
    ["Fin del día", "Añade o marca lo que hiciste para que cuente."],
    ["Un vistazo atrás", "¿Qué lograste hoy? Apúntalo mientras lo recuerdas."],
  ],
};

export const EVENING_DONE: Pool<Pair> = {
  en: [
    ["Nice work today", "Done today: {s}. Anything else to mark?"],
    ["Day in review", "Today: {s}. Take a moment to check the rest."],
    ["Good progress", "Done so far: {s}. Anything to add?"],
    ["Evening check-in", "Logged today: {s}. Add what is missing."],
    ["That counts", "Today's tally: {s}. Open morvanith to wrap up."],
    ["Well done", "{s} done today. Review the day before you rest."],
  ],
  ru: [
    ["Отличная работа", "Сделано сегодня: {s}. Отметить что-то ещё?"],
    ["Итоги дня", "Сегодня: {s}. Проверьте остальное."],
    ["Хороший прогресс", "Уже сделано: {s}. Что-нибудь добавить?"],
    ["Вечерняя отметка", "Отмечено сегодня: {s}. Добавьте недостающее."],
    ["Это засчитано", "Итог дня: {s}. Откройте morvanith, чтобы завершить."],
    ["Молодец", "Сегодня сделано: {s}. Просмотрите день перед отдыхом."],
  ],
  uk: [
    ["Чудова робота", "Зроблено сьогодні: {s}. Відмітити щось іще?"],
    ["Підсумки дня", "Сьогодні: {s}. Перевірте решту."],
    ["Добрий поступ", "Уже зроблено: {s}. Щось додати?"],
    ["Вечірня перевірка", "Відмічено сьогодні: {s}. Додайте те, чого бракує."],
    ["Це зараховано", "Підсумок дня: {s}. Відкрийте morvanith, щоб завершити."],
    ["Молодець", "Сьогодні зроблено: {s}. Перегляньте день перед відпочинком."],
  ],
  ro: [
    ["Bravo pentru azi", "Făcut azi: {s}. Mai bifezi ceva?"],
    ["Ziua pe scurt", "Azi: {s}. Aruncă o privire și peste rest."],
    ["Progres bun", "Făcut până acum: {s}. Mai adaugi ceva?"],
    ["Verificarea de seară", "Notat azi: {s}. Adaugă ce lipsește."],
    ["Contează", "Bilanțul zilei: {s}. Deschide morvanith ca să închei."],
    ["Bine lucrat", "{s} făcute azi. Revezi ziua înainte să te odihnești."],
  ],
  de: [
    ["Gute Arbeit heute", "Heute erledigt: {s}. Noch etwas abzuhaken?"],
    ["Tagesrückblick", "Heute: {s}. Wirf einen Blick auf den Rest."],
    ["Guter Fortschritt", "Bisher erledigt: {s}. Noch etwas hinzuzufügen?"],
    ["Abend-Check", "Heute eingetragen: {s}. Ergänze, was fehlt."],
    ["Das zählt", "Bilanz des Tages: {s}. Öffne morvanith zum Abschluss."],
    ["Gut gemacht", "{s} heute erledigt. Schau vor dem Feierabend noch einmal drauf."],
  ],
  fr: [
    ["Beau travail aujourd’hui", "Fait aujourd’hui : {s}. Autre chose à cocher ?"],
    ["Bilan du jour", "Aujourd’hui : {s}. Jetez un œil au reste."],
    ["Bons progrès", "Déjà fait : {s}. Quelque chose à ajouter ?"],
    ["Point du soir", "Noté aujourd’hui : {s}. Ajoutez ce qui manque."],
    ["Ça compte", "Le bilan du jour : {s}. Ouvrez morvanith pour conclure."],
    ["Bravo", "{s} faits aujourd’hui. Revoyez la journée avant de vous reposer."],
  ],
  es: [
    ["Buen trabajo hoy", "Hecho hoy: {s}. ¿Algo más que marcar?"],
    ["Resumen del día", "Hoy: {s}. Echa un vistazo al resto."],
    ["Buen avance", "Hecho hasta ahora: {s}. ¿Algo que añadir?"],
    ["Repaso de la tarde", "Anotado hoy: {s}. Añade lo que falte."],
    ["Eso cuenta", "Balance del día: {s}. Abre morvanith para cerrar."],
    ["Bien hecho", "{s} hechos hoy. Repasa el día antes de descansar."],
  ],
};

export const EVENING_FUTURE: Pool<Pair> = {
  en: [
    ["How did the day go?", "Take a minute to review your day in morvanith."],
    ["Evening check-in", "Mark what you did and plan tomorrow."],
    ["Wrap up the day", "Look back at today: what got done?"],
    ["Before you wind down", "A quick review keeps tomorrow light."],
    ["End of the day", "Note your wins, however small."],
    ["Quick look back", "See what today added up to."],
  ],
  ru: [
    ["Как прошёл день?", "Потратьте минуту на обзор дня в morvanith."],
    ["Вечерняя отметка", "Отметьте сделанное и спланируйте завтра."],
    ["Подведите итог дня", "Оглянитесь на сегодня: что сделано?"],
    ["Перед отдыхом", "Короткий обзор облегчит завтрашний день."],
    ["Конец дня", "Запишите свои победы, даже маленькие."],
    ["Короткий взгляд назад", "Посмотрите, что принёс сегодняшний день."],
  ],
  uk: [
    ["Як минув день?", "Приділіть хвилину огляду дня в morvanith."],
    ["Вечірня перевірка", "Відмітьте зроблене й сплануйте завтра."],
    ["Підбийте підсумок дня", "Озирніться на сьогодні: що зроблено?"],
    ["Перед відпочинком", "Короткий огляд полегшить завтрашній день."],
    ["Кінець дня", "Запишіть свої перемоги, навіть маленькі."],
    ["Короткий погляд назад", "Подивіться, що приніс сьогоднішній день."],
  ],
  ro: [
    ["Cum a fost ziua?", "Ia-ți un minut să-ți revezi ziua în morvanith."],
    ["Verificarea de seară", "Bifează ce ai făcut și planifică ziua de mâine."],
    ["Încheie ziua", "Privește înapoi la azi: ce ai terminat?"],
    ["Înainte să te relaxezi", "O scurtă trecere în revistă face ziua de mâine mai ușoară."],
    ["Sfârșitul zilei", "Notează-ți reușitele, oricât de mici."],
    ["O privire înapoi", "Vezi ce a adus ziua de azi."],
  ],
  de: [
    ["Wie war der Tag?", "Nimm dir eine Minute für deinen Tagesrückblick in morvanith."],
    ["Abend-Check", "Hake ab, was du getan hast, und plane morgen."],
    ["Schließ den Tag ab", "Schau auf heute zurück: Was ist erledigt?"],
    ["Bevor du abschaltest", "Ein kurzer Rückblick macht den morgigen Tag leichter."],
    ["Feierabend", "Halte deine Erfolge fest, auch die kleinen."],
    ["Kurzer Rückblick", "Sieh dir an, was heute zusammengekommen ist."],
  ],
  fr: [
    ["Comment s’est passée la journée ?", "Prenez une minute pour revoir votre journée dans morvanith."],
    ["Point du soir", "Cochez ce que vous avez fait et préparez demain."],
    ["Bouclez la journée", "Retour sur aujourd’hui : qu’est-ce qui est fait ?"],
    ["Avant de décrocher", "Un petit bilan allège la journée de demain."],
    ["Fin de journée", "Notez vos victoires, même petites."],
    ["Petit retour en arrière", "Voyez ce que la journée a donné."],
  ],
  es: [
    ["¿Qué tal el día?", "Dedica un minuto a repasar tu día en morvanith."],
    ["Repaso de la tarde", "Marca lo que hiciste y planifica mañana."],
    ["Cierra el día", "Mira atrás: ¿qué hiciste hoy?"],
    ["Antes de desconectar", "Un repaso rápido aligera el día de mañana."],
    ["Fin del día", "Apunta tus logros, por pequeños que sean."],
    ["Un vistazo atrás", "Mira lo que dio de sí el día."],
  ],
};

export const COMEBACK: Pool<Pair> = {
  en: [
    ["Your goals are waiting", "Pop in for a minute and pick one small step."],
    ["We kept your place", "Open morvanith whenever you are ready."],
    ["A small step counts", "Check in today, even for a minute."],
    ["Ready when you are", "Your plan and streaks are right where you left them."],
    ["Quick check-in?", "One task or one habit is enough to get going again."],
    ["Pick up where you left off", "Open morvanith and see what is next."],
  ],
  ru: [
    ["Ваши цели ждут", "Загляните на минуту и выберите один маленький шаг."],
    ["Всё на месте", "Откройте morvanith, когда будете готовы."],
    ["Маленький шаг тоже считается", "Загляните сегодня, хотя бы на минуту."],
    ["Мы готовы, когда вы готовы", "Ваш план и серии там, где вы их оставили."],
    ["Короткая отметка?", "Одной задачи или одной привычки хватит, чтобы снова начать."],
    ["Продолжите с того же места", "Откройте morvanith и посмотрите, что дальше."],
  ],
  uk: [
    ["Ваші цілі чекають", "Загляньте на хвилину й оберіть один маленький крок."],
    ["Усе на місці", "Відкрийте morvanith, коли будете готові."],
    ["Маленький крок теж рахується", "Загляньте сьогодні, хоча б на хвилину."],
    ["Ми готові, коли ви готові", "Ваш план і серії там, де ви їх залишили."],
    ["Коротка перевірка?", "Одного завдання чи однієї звички досить, щоб знову почати."],
    ["Продовжте з того ж місця", "Відкрийте morvanith і подивіться, що далі."],
  ],
  ro: [
    ["Obiectivele te așteaptă", "Intră un minut și alege un pas mic."],
    ["Totul e la locul lui", "Deschide morvanith când ești gata."],
    ["Și un pas mic contează", "Intră azi, chiar și pentru un minut."],
    ["Când ești gata", "Planul și seriile tale sunt exact unde le-ai lăsat."],
    ["O verificare rapidă?", "O sarcină sau un obicei ajung ca să pornești din nou."],
    ["Continuă de unde ai rămas", "Deschide morvanith și vezi ce urmează."],
  ],
  de: [
    ["Deine Ziele warten", "Schau kurz vorbei und wähle einen kleinen Schritt."],
    ["Alles noch da", "Öffne morvanith, wann immer du bereit bist."],
    ["Auch ein kleiner Schritt zählt", "Schau heute vorbei, und sei es nur für eine Minute."],
    ["Bereit, wenn du es bist", "Dein Plan und deine Serien sind genau da, wo du sie gelassen hast."],
    ["Kurzer Check?", "Eine Aufgabe oder eine Gewohnheit reicht, um wieder reinzukommen."],
    ["Mach da weiter, wo du warst", "Öffne morvanith und sieh, was als Nächstes kommt."],
  ],
  fr: [
    ["Vos objectifs vous attendent", "Passez une minute et choisissez un petit pas."],
    ["Tout est à sa place", "Ouvrez morvanith quand vous êtes prêt."],
    ["Un petit pas compte", "Faites un tour aujourd’hui, même une minute."],
    ["Quand vous voulez", "Votre plan et vos séries sont là où vous les avez laissés."],
    ["Un petit point ?", "Une tâche ou une habitude suffit pour repartir."],
    ["Reprenez là où vous en étiez", "Ouvrez morvanith et voyez la suite."],
  ],
  es: [
    ["Tus objetivos te esperan", "Entra un minuto y elige un paso pequeño."],
    ["Todo sigue en su sitio", "Abre morvanith cuando estés listo."],
    ["Un paso pequeño cuenta", "Pásate hoy, aunque sea un minuto."],
    ["Cuando quieras", "Tu plan y tus rachas están donde los dejaste."],
    ["¿Un repaso rápido?", "Una tarea o un hábito bastan para retomar el ritmo."],
    ["Sigue donde lo dejaste", "Abre morvanith y mira qué sigue."],
  ],
};

export const FINISH_STAGE: Pool<Pair> = {
  en: [
    ["Almost there", 'Stage "{t}" is {p}% done. A little push finishes it.'],
    ["The finish line is close", '"{t}" is at {p}%. Close it out today?'],
    ["Last stretch", 'Stage "{t}": {p}% done. A couple of steps left.'],
    ["Do not stop now", '"{t}" is {p}% done. This is the moment to finish it.'],
    ["So close", 'Only a bit of stage "{t}" is left: {p}% is behind you.'],
    ["One more push", 'Stage "{t}" stands at {p}%. Wrap it up and move on.'],
  ],
  ru: [
    ["Почти у цели", "Этап «{t}» выполнен на {p}%. Немного усилий, и он завершён."],
    ["Финиш близко", "«{t}» на {p}%. Закроете сегодня?"],
    ["Последний рывок", "Этап «{t}»: {p}% готово. Осталась пара шагов."],
    ["Не останавливайтесь", "«{t}» готов на {p}%. Самое время закончить."],
    ["Совсем рядом", "От этапа «{t}» осталось немного: {p}% позади."],
    ["Ещё одно усилие", "Этап «{t}» на {p}%. Завершите его и двигайтесь дальше."],
  ],
  uk: [
    ["Майже на місці", "Етап «{t}» виконано на {p}%. Трохи зусиль — і його завершено."],
    ["Фініш близько", "«{t}» на {p}%. Закриєте сьогодні?"],
    ["Останній ривок", "Етап «{t}»: {p}% готово. Лишилася пара кроків."],
    ["Не зупиняйтеся", "«{t}» готовий на {p}%. Саме час закінчити."],
    ["Зовсім поруч", "Від етапу «{t}» лишилося небагато: {p}% позаду."],
    ["Ще одне зусилля", "Етап «{t}» на {p}%. Завершіть його й рухайтеся далі."],
  ],
  ro: [
    ["Aproape gata", 'Etapa "{t}" e gata în proporție de {p}%. Încă puțin și e terminată.'],
    ["Linia de sosire e aproape", '"{t}" e la {p}%. O închei azi?'],
    ["Ultima porțiune", 'Etapa "{t}": {p}% gata. Au mai rămas câțiva pași.'],
    ["Nu te opri acum", '"{t}" e gata în proporție de {p}%. E momentul s-o termini.'],
    ["Atât de aproape", 'Din etapa "{t}" a mai rămas puțin: {p}% e în urmă.'],
    ["Încă un efort", 'Etapa "{t}" e la {p}%. Termin-o și mergi mai departe.'],
  ],
  de: [
    ["Fast geschafft", "Etappe »{t}« ist zu {p} % erledigt. Ein kleiner Schub und sie ist fertig."],
    ["Das Ziel ist nah", "»{t}« steht bei {p} %. Heute abschließen?"],
    ["Endspurt", "Etappe »{t}«: {p} % erledigt. Noch ein paar Schritte."],
    ["Jetzt nicht aufhören", "»{t}« ist zu {p} % erledigt. Jetzt ist der Moment, sie abzuschließen."],
    ["So nah dran", "Von Etappe »{t}« fehlt nur noch wenig: {p} % sind geschafft."],
    ["Noch ein Schub", "Etappe »{t}« steht bei {p} %. Schließ sie ab und mach weiter."],
  ],
  fr: [
    ["Presque fini", "L’étape « {t} » est faite à {p} %. Un petit effort et c’est bouclé."],
    ["La ligne d’arrivée est proche", "« {t} » en est à {p} %. On la termine aujourd’hui ?"],
    ["Dernière ligne droite", "Étape « {t} » : {p} % fait. Encore quelques pas."],
    ["Ne vous arrêtez pas maintenant", "« {t} » est fait à {p} %. C’est le moment de finir."],
    ["Si près du but", "Il reste peu de l’étape « {t} » : {p} % est derrière vous."],
    ["Encore un effort", "L’étape « {t} » en est à {p} %. Bouclez-la et passez à la suite."],
  ],
  es: [
    ["Casi lo tienes", "La etapa «{t}» está al {p} %. Un pequeño esfuerzo y la terminas."],
    ["La meta está cerca", "«{t}» va por el {p} %. ¿La cierras hoy?"],
    ["Último tramo", "Etapa «{t}»: {p} % hecho. Quedan un par de pasos."],
    ["No pares ahora", "«{t}» está al {p} %. Es el momento de terminarla."],
    ["Muy cerca", "Queda poco de la etapa «{t}»: ya llevas el {p} %."],
    ["Un empujón más", "La etapa «{t}» está al {p} %. Termínala y sigue adelante."],
  ],
};

export const FINISH_GOAL: Pool<Pair> = {
  en: [
    ["Your goal is in reach", 'Goal "{t}" is {p}% done. Finish what you started.'],
    ["Almost at the goal", '"{t}" is at {p}%. A few more steps and it is yours.'],
    ["The last stretch", 'Goal "{t}": {p}% done. Keep going, the end is near.'],
    ["So close to the goal", 'Only a little of "{t}" is left: {p}% is behind you.'],
    ["Finish strong", 'Goal "{t}" stands at {p}%. Today is a good day to close it.'],
    ["Nearly done", '{p}% of "{t}" is behind you. Bring it home.'],
  ],
  ru: [
    ["Цель совсем близко", "Цель «{t}» выполнена на {p}%. Доведите начатое до конца."],
    ["Почти у цели", "«{t}» на {p}%. Ещё несколько шагов, и цель ваша."],
    ["Последний отрезок", "Цель «{t}»: {p}% готово. Продолжайте, конец близко."],
    ["Цель рядом", "От «{t}» осталось немного: {p}% позади."],
    ["Финишируйте уверенно", "Цель «{t}» на {p}%. Сегодня хороший день, чтобы её закрыть."],
    ["Почти готово", "{p}% цели «{t}» позади. Доведите до конца."],
  ],
  uk: [
    ["Ціль зовсім близько", "Ціль «{t}» виконано на {p}%. Доведіть почате до кінця."],
    ["Майже біля цілі", "«{t}» на {p}%. Ще кілька кроків — і ціль ваша."],
    ["Останній відрізок", "Ціль «{t}»: {p}% готово. Продовжуйте, кінець близько."],
    ["Ціль поруч", "Від «{t}» лишилося небагато: {p}% позаду."],
    ["Фінішуйте впевнено", "Ціль «{t}» на {p}%. Сьогодні гарний день, щоб її закрити."],
    ["Майже готово", "{p}% цілі «{t}» позаду. Доведіть до кінця."],
  ],
  ro: [
    ["Obiectivul e la îndemână", 'Obiectivul "{t}" e gata în proporție de {p}%. Termină ce ai început.'],
    ["Aproape de obiectiv", '"{t}" e la {p}%. Încă câțiva pași și e al tău.'],
    ["Ultima porțiune", 'Obiectivul "{t}": {p}% gata. Continuă, finalul e aproape.'],
    ["Atât de aproape de obiectiv", 'Din "{t}" a mai rămas puțin: {p}% e în urmă.'],
    ["Termină în forță", 'Obiectivul "{t}" e la {p}%. Azi e o zi bună să-l închei.'],
    ["Aproape gata", '{p}% din "{t}" e în urmă. Du-l la capăt.'],
  ],
  de: [
    ["Dein Ziel ist in Reichweite", "Ziel »{t}« ist zu {p} % erledigt. Bring zu Ende, was du angefangen hast."],
    ["Fast am Ziel", "»{t}« steht bei {p} %. Noch ein paar Schritte und es gehört dir."],
    ["Die letzte Etappe", "Ziel »{t}«: {p} % erledigt. Bleib dran, das Ende ist nah."],
    ["So nah am Ziel", "Von »{t}« fehlt nur noch wenig: {p} % sind geschafft."],
    ["Stark zu Ende bringen", "Ziel »{t}« steht bei {p} %. Heute ist ein guter Tag, es abzuschließen."],
    ["Fast fertig", "{p} % von »{t}« sind geschafft. Bring es nach Hause."],
  ],
  fr: [
    ["Votre objectif est à portée", "L’objectif « {t} » est fait à {p} %. Finissez ce que vous avez commencé."],
    ["Presque au but", "« {t} » en est à {p} %. Encore quelques pas et il est à vous."],
    ["La dernière ligne droite", "Objectif « {t} » : {p} % fait. Continuez, la fin est proche."],
    ["Si près de l’objectif", "Il reste peu de « {t} » : {p} % est derrière vous."],
    ["Finissez en beauté", "L’objectif « {t} » en est à {p} %. Aujourd’hui est un bon jour pour le boucler."],
    ["Presque terminé", "{p} % de « {t} » est derrière vous. Allez jusqu’au bout."],
  ],
  es: [
    ["Tu objetivo está al alcance", "El objetivo «{t}» está al {p} %. Termina lo que empezaste."],
    ["Casi en la meta", "«{t}» va por el {p} %. Unos pasos más y es tuyo."],
    ["El último tramo", "Objetivo «{t}»: {p} % hecho. Sigue, el final está cerca."],
    ["Muy cerca del objetivo", "Queda poco de «{t}»: ya llevas el {p} %."],
    ["Termina con fuerza", "El objetivo «{t}» está al {p} %. Hoy es un buen día para cerrarlo."],
    ["Casi listo", "Ya llevas el {p} % de «{t}». Remátalo."],
  ],
};

/** 32-bit FNV-1a over the seed's UTF-16 code units. */
export function fnv1a(seed: string): number {
  let h = 2_166_136_261;
  for (let i = 0; i < seed.length; i++) {
    h ^= seed.charCodeAt(i);
    h = Math.imul(h, 16_777_619) >>> 0;
  }
  return h >>> 0;
}

/** The variant a seed picks: the same seed always gets the same words. */
export function pick<T>(pool: readonly T[], seed: string): T {
  return pool[fnv1a(seed) % pool.length];
}

/** Replaces the first occurrence of a placeholder with a value taken literally. */
export function fill(text: string, placeholder: string, value: string): string {
  const at = text.indexOf(placeholder);
  return at < 0 ? text : text.slice(0, at) + value + text.slice(at + placeholder.length);
}
