// Texts of the first-run welcome, one table per interface language. The
// welcome reads the table of the store's language, so choosing a language on
// its first page switches every page after it.
import type { Locale } from "@/lib/languages";

export type WelcomeText = {
  skip: string;
  back: string;
  next: string;
  close: string;
  stepOf: (n: number, total: number) => string;
  introTagline: string;
  introLanguage: string;
  credits: string;
  nameTitle: string;
  nameBody: string;
  method: string;
  namePlaceholder: string;
  nameShort: string;
  spheresTitle: string;
  spheresBody: string;
  remindersTitle: string;
  remindersBody: string;
  remindersSettings: string;
  remindersPush: string;
  turnOn: string;
  notNow: string;
  remindersOn: string;
  remindersDenied: string;
  accountTitle: string;
  accountBody: string;
  accountLater: string;
  signedInAs: (email: string) => string;
};

export const WELCOME_TEXT: Readonly<Record<Locale, WelcomeText>> = {
  en: {
    skip: "Skip",
    back: "Back",
    next: "Next",
    close: "Close",
    stepOf: (n, total) => `Step ${n} of ${total}`,
    introTagline: "From what you want out of life to what you do today",
    introLanguage: "Choose your language",
    credits: "Made with care by the hestrovale team",
    nameTitle: "Welcome to morvanith",
    nameBody: "This turns what you want from life into what you do today. Nothing here is mandatory, you can skip every step.",
    method:
      "It works in three moves: a goal with a finish line, stages that each end in something you can see, and small steps done daily. After setup, a short tour shows how each screen works.",
    namePlaceholder: "What should we call you?",
    nameShort: "Your name",
    spheresTitle: "Your spheres",
    spheresBody:
      "Spheres are the areas of your life that goals group into. Switch off the ones that do not apply, you can bring them back in Settings later. Rest always stays on, it pays your rest blocks.",
    remindersTitle: "Reminders",
    remindersBody: "morvanith can remind you when a task starts, before deadlines, about habits not yet checked in, and with a plan each morning.",
    remindersSettings: "Which reminders and at what time is up to you, in Settings.",
    remindersPush: "Reminders arrive even when morvanith is closed: our server keeps only their times, never their text.",
    turnOn: "Turn on",
    notNow: "Not now",
    remindersOn: "Reminders are on.",
    remindersDenied: "Notifications are not allowed. You can turn them on later in Settings.",
    accountTitle: "Your account",
    accountBody:
      "Sign in to bring your goals and tasks from another device, or create an account to keep this one in sync. Your data is encrypted, and a passphrase makes it end-to-end.",
    accountLater: "You can skip this: the app works without an account, and you can sign in later in Account.",
    signedInAs: (email) => `Signed in as ${email}.`,
  },
  ru: {
    skip: "Пропустить",
    back: "Назад",
    next: "Далее",
    close: "Закрыть",
    stepOf: (n, total) => `Шаг ${n} из ${total}`,
    introTagline: "От того, чего ты хочешь от жизни, к тому, что ты делаешь сегодня",
    introLanguage: "Выбери язык",
    credits: "Сделано с заботой командой hestrovale",
    nameTitle: "Добро пожаловать в morvanith",
    nameBody: "Здесь то, чего ты хочешь от жизни, превращается в то, что ты делаешь сегодня. Ничего не обязательно: любой шаг можно пропустить.",
    method:
      "Всё держится на трёх ходах: цель с понятным финишем, этапы, каждый из которых заканчивается чем-то осязаемым, и небольшие шаги каждый день. После настройки короткий тур покажет, как устроен каждый экран.",
    namePlaceholder: "Как к тебе обращаться?",
    nameShort: "Твоё имя",
    spheresTitle: "Твои сферы",
    spheresBody:
      "Сферы — это области твоей жизни, по которым группируются цели. Выключи те, что тебе не подходят; вернуть их можно позже в Настройках. Отдых всегда остаётся включённым: он оплачивает блоки отдыха.",
    remindersTitle: "Напоминания",
    remindersBody: "morvanith может напоминать о начале задачи, о приближающихся сроках, о привычках, которые ещё не отмечены, и присылать план каждое утро.",
    remindersSettings: "Какие напоминания и в какое время — решаешь ты, в Настройках.",
    remindersPush: "Напоминания приходят, даже когда morvanith закрыт: наш сервер хранит только их время, но не текст.",
    turnOn: "Включить",
    notNow: "Не сейчас",
    remindersOn: "Напоминания включены.",
    remindersDenied: "Уведомления не разрешены. Включить их можно позже в Настройках.",
    accountTitle: "Твой аккаунт",
    accountBody:
      "Войди, чтобы перенести цели и задачи с другого устройства, или создай аккаунт, чтобы синхронизировать это. Данные шифруются, а с парольной фразой — сквозным шифрованием.",
    accountLater: "Этот шаг можно пропустить: приложение работает и без аккаунта, а войти можно позже в разделе «Аккаунт».",
    signedInAs: (email) => `Вход выполнен: ${email}.`,
  },
  uk: {
    skip: "Пропустити",
    back: "Назад",
    next: "Далі",
    close: "Закрити",
    stepOf: (n, total) => `Крок ${n} з ${total}`,
    introTagline: "Від того, чого ти хочеш від життя, до того, що ти робиш сьогодні",
    introLanguage: "Обери мову",
    credits: "Зроблено з турботою командою hestrovale",
    nameTitle: "Вітаємо в morvanith",
    nameBody: "Тут те, чого ти хочеш від життя, перетворюється на те, що ти робиш сьогодні. Нічого не обов'язково: будь-який крок можна пропустити.",
    method:
      "Усе тримається на трьох кроках: ціль із чітким фінішем, етапи, кожен з яких закінчується чимось відчутним, і невеликі кроки щодня. Після налаштування короткий тур покаже, як влаштований кожен екран.",
    namePlaceholder: "Як до тебе звертатися?",
    nameShort: "Твоє ім'я",
    spheresTitle: "Твої сфери",
    spheresBody:
      "Сфери — це ділянки твого життя, за якими групуються цілі. Вимкни ті, що тобі не підходять; повернути їх можна пізніше в Налаштуваннях. Відпочинок завжди лишається ввімкненим: він оплачує блоки відпочинку.",
    remindersTitle: "Нагадування",
    remindersBody: "morvanith може нагадувати про початок завдання, про наближення дедлайнів, про звички, які ще не відмічені, і надсилати план щоранку.",
    remindersSettings: "Які нагадування й о котрій — вирішуєш ти, у Налаштуваннях.",
    remindersPush: "Нагадування приходять, навіть коли morvanith закритий: наш сервер зберігає лише їхній час, але не текст.",
    turnOn: "Увімкнути",
    notNow: "Не зараз",
    remindersOn: "Нагадування ввімкнено.",
    remindersDenied: "Сповіщення не дозволені. Увімкнути їх можна пізніше в Налаштуваннях.",
    accountTitle: "Твій акаунт",
    accountBody:
      "Увійди, щоб перенести цілі й завдання з іншого пристрою, або створи акаунт, щоб синхронізувати цей. Дані шифруються, а з парольною фразою — наскрізним шифруванням.",
    accountLater: "Цей крок можна пропустити: застосунок працює й без акаунта, а увійти можна пізніше в розділі «Акаунт».",
    signedInAs: (email) => `Вхід виконано: ${email}.`,
  },
  ro: {
    skip: "Sari peste",
    back: "Înapoi",
    next: "Continuă",
    close: "Închide",
    stepOf: (n, total) => `Pasul ${n} din ${total}`,
    introTagline: "De la ce vrei de la viață la ce faci azi",
    introLanguage: "Alege limba",
    credits: "Făcut cu grijă de echipa hestrovale",
    nameTitle: "Bun venit în morvanith",
    nameBody: "Aici, ce vrei de la viață devine ce faci azi. Nimic nu e obligatoriu, poți sări peste orice pas.",
    method:
      "Totul merge în trei mișcări: un obiectiv cu o linie de sosire, etape care se încheie fiecare cu ceva ce se vede și pași mici făcuți zilnic. După configurare, un tur scurt îți arată cum funcționează fiecare ecran.",
    namePlaceholder: "Cum să-ți spunem?",
    nameShort: "Numele tău",
    spheresTitle: "Sferele tale",
    spheresBody:
      "Sferele sunt domeniile vieții tale în care se grupează obiectivele. Oprește-le pe cele care nu ți se potrivesc; le poți readuce mai târziu din Setări. Odihna rămâne mereu pornită, ea plătește blocurile de odihnă.",
    remindersTitle: "Mementouri",
    remindersBody: "morvanith îți poate aminti când începe o sarcină, înainte de termene, de obiceiurile încă nebifate și îți poate trimite un plan în fiecare dimineață.",
    remindersSettings: "Ce mementouri primești și la ce oră alegi tu, în Setări.",
    remindersPush: "Mementourile ajung chiar și când morvanith e închis: serverul nostru păstrează doar orele lor, niciodată textul.",
    turnOn: "Pornește",
    notNow: "Nu acum",
    remindersOn: "Mementourile sunt pornite.",
    remindersDenied: "Notificările nu sunt permise. Le poți porni mai târziu din Setări.",
    accountTitle: "Contul tău",
    accountBody:
      "Conectează-te ca să aduci obiectivele și sarcinile de pe alt dispozitiv sau creează un cont ca să-l ții pe acesta sincronizat. Datele tale sunt criptate, iar cu o frază de acces criptarea devine integrală.",
    accountLater: "Poți sări peste asta: aplicația merge și fără cont, iar te poți conecta mai târziu din Cont.",
    signedInAs: (email) => `Te-ai conectat ca ${email}.`,
  },
  de: {
    skip: "Überspringen",
    back: "Zurück",
    next: "Weiter",
    close: "Schließen",
    stepOf: (n, total) => `Schritt ${n} von ${total}`,
    introTagline: "Von dem, was du vom Leben willst, zu dem, was du heute tust",
    introLanguage: "Wähle deine Sprache",
    credits: "Mit Sorgfalt gemacht vom Team von hestrovale",
    nameTitle: "Willkommen bei morvanith",
    nameBody: "Hier wird aus dem, was du vom Leben willst, das, was du heute tust. Nichts davon ist Pflicht, du kannst jeden Schritt überspringen.",
    method:
      "Es funktioniert in drei Zügen: ein Ziel mit einer Ziellinie, Etappen, die jeweils mit etwas Sichtbarem enden, und kleine Schritte jeden Tag. Nach der Einrichtung zeigt dir eine kurze Tour, wie jeder Bildschirm funktioniert.",
    namePlaceholder: "Wie sollen wir dich nennen?",
    nameShort: "Dein Name",
    spheresTitle: "Deine Bereiche",
    spheresBody:
      "Bereiche sind die Felder deines Lebens, nach denen sich Ziele ordnen. Schalte die aus, die für dich nicht passen; in den Einstellungen kannst du sie später zurückholen. Erholung bleibt immer an, sie bezahlt deine Erholungsblöcke.",
    remindersTitle: "Erinnerungen",
    remindersBody: "morvanith kann dich erinnern, wenn eine Aufgabe beginnt, vor Fristen, an noch nicht abgehakte Gewohnheiten und jeden Morgen mit einem Plan.",
    remindersSettings: "Welche Erinnerungen und zu welcher Uhrzeit, entscheidest du in den Einstellungen.",
    remindersPush: "Erinnerungen kommen auch an, wenn morvanith geschlossen ist: Unser Server speichert nur ihre Zeiten, nie ihren Text.",
    turnOn: "Einschalten",
    notNow: "Nicht jetzt",
    remindersOn: "Erinnerungen sind an.",
    remindersDenied: "Benachrichtigungen sind nicht erlaubt. Du kannst sie später in den Einstellungen einschalten.",
    accountTitle: "Dein Konto",
    accountBody:
      "Melde dich an, um deine Ziele und Aufgaben von einem anderen Gerät mitzunehmen, oder erstelle ein Konto, um dieses hier zu synchronisieren. Deine Daten sind verschlüsselt, mit einer Passphrase sogar Ende-zu-Ende.",
    accountLater: "Du kannst das überspringen: Die App funktioniert ohne Konto, und anmelden kannst du dich später unter Konto.",
    signedInAs: (email) => `Angemeldet als ${email}.`,
  },
  fr: {
    skip: "Passer",
    back: "Retour",
    next: "Suivant",
    close: "Fermer",
    stepOf: (n, total) => `Étape ${n} sur ${total}`,
    introTagline: "De ce que tu veux de la vie à ce que tu fais aujourd'hui",
    introLanguage: "Choisis ta langue",
    credits: "Fait avec soin par l'équipe hestrovale",
    nameTitle: "Bienvenue dans morvanith",
    nameBody: "Ici, ce que tu veux de la vie devient ce que tu fais aujourd'hui. Rien n'est obligatoire, tu peux passer chaque étape.",
    method:
      "Tout repose sur trois temps : un objectif avec une ligne d'arrivée, des étapes qui se terminent chacune par quelque chose de visible, et de petits pas faits chaque jour. Après la configuration, une courte visite montre comment fonctionne chaque écran.",
    namePlaceholder: "Comment veux-tu qu'on t'appelle ?",
    nameShort: "Ton prénom",
    spheresTitle: "Tes domaines",
    spheresBody:
      "Les domaines sont les parts de ta vie dans lesquelles se rangent tes objectifs. Désactive ceux qui ne te concernent pas, tu pourras les réactiver plus tard dans les Réglages. Le repos reste toujours activé, il rémunère tes blocs de repos.",
    remindersTitle: "Rappels",
    remindersBody: "morvanith peut te prévenir quand une tâche commence, avant les échéances, pour les habitudes pas encore cochées, et t'envoyer un plan chaque matin.",
    remindersSettings: "Quels rappels et à quelle heure, c'est toi qui choisis, dans les Réglages.",
    remindersPush: "Les rappels arrivent même quand morvanith est fermé : notre serveur ne garde que leurs heures, jamais leur texte.",
    turnOn: "Activer",
    notNow: "Pas maintenant",
    remindersOn: "Les rappels sont activés.",
    remindersDenied: "Les notifications ne sont pas autorisées. Tu pourras les activer plus tard dans les Réglages.",
    accountTitle: "Ton compte",
    accountBody:
      "Connecte-toi pour retrouver tes objectifs et tes tâches d'un autre appareil, ou crée un compte pour synchroniser celui-ci. Tes données sont chiffrées, et une phrase secrète les chiffre de bout en bout.",
    accountLater: "Tu peux passer cette étape : l'app fonctionne sans compte, et tu pourras te connecter plus tard dans Compte.",
    signedInAs: (email) => `Compte connecté : ${email}.`,
  },
  es: {
    skip: "Omitir",
    back: "Atrás",
    next: "Siguiente",
    close: "Cerrar",
    stepOf: (n, total) => `Paso ${n} de ${total}`,
    introTagline: "De lo que quieres de la vida a lo que haces hoy",
    introLanguage: "Elige tu idioma",
    credits: "Hecho con cariño por el equipo de hestrovale",
    nameTitle: "Te damos la bienvenida a morvanith",
    nameBody: "Aquí lo que quieres de la vida se convierte en lo que haces hoy. Nada es obligatorio, puedes omitir cualquier paso.",
    method:
      "Funciona en tres movimientos: una meta con una línea de llegada, etapas que terminan cada una en algo que se puede ver, y pasos pequeños cada día. Después de la configuración, un recorrido breve te muestra cómo funciona cada pantalla.",
    namePlaceholder: "¿Cómo quieres que te llamemos?",
    nameShort: "Tu nombre",
    spheresTitle: "Tus áreas",
    spheresBody:
      "Las áreas son los ámbitos de tu vida en los que se agrupan las metas. Desactiva las que no te corresponden; puedes recuperarlas más tarde en Ajustes. El descanso siempre queda activado, porque paga tus bloques de descanso.",
    remindersTitle: "Recordatorios",
    remindersBody: "morvanith puede avisarte cuando empieza una tarea, antes de los plazos, de los hábitos que aún no has marcado y con un plan cada mañana.",
    remindersSettings: "Qué recordatorios y a qué hora lo decides tú, en Ajustes.",
    remindersPush: "Los recordatorios llegan incluso con morvanith cerrado: nuestro servidor solo guarda sus horas, nunca su texto.",
    turnOn: "Activar",
    notNow: "Ahora no",
    remindersOn: "Los recordatorios están activados.",
    remindersDenied: "Las notificaciones no están permitidas. Puedes activarlas más tarde en Ajustes.",
    accountTitle: "Tu cuenta",
    accountBody:
      "Inicia sesión para traer tus metas y tareas desde otro dispositivo, o crea una cuenta para mantener este sincronizado. Tus datos van cifrados, y con una frase de contraseña, de extremo a extremo.",
    accountLater: "Puedes omitir esto: la app funciona sin cuenta, y puedes iniciar sesión más tarde en Cuenta.",
    signedInAs: (email) => `Sesión iniciada como ${email}.`,
  },
};
