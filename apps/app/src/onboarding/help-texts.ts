// The copy that explains the game: advice on naming a stage, the help entries
// behind the "?" buttons, and the content of the guide page. Every figure is
// put in from `help-numbers.ts`, never typed, so all seven languages state the
// same numbers as the rules.
import { DIFFICULTY_LABELS, DIFFICULTY_LEVELS, type DifficultyLevel } from "@/lib/domain";
import { LOCALES, type Locale } from "@/lib/languages";

import { N, num } from "./help-numbers";

export const HELP_IDS = ["taskType", "difficulty", "escrow", "quests", "loadNorm", "bonusXp"] as const;
export type HelpId = (typeof HELP_IDS)[number];
export type HelpEntry = { title: string; body: string };

export type StageMethod = { hint: string; placeholder: string; emptyStage: string };

export type GuideTask = { title: string; difficulty: DifficultyLevel; xp: number };
export type GuideStage = { title: string; percent: number; tasks: GuideTask[] };
export type GuideSection = {
  id: "hierarchy" | "difficulty" | "xp" | "repeats" | "schedule" | "rewards";
  title: string;
  paragraphs: string[];
  table?: { head: string[]; rows: string[][] };
};
export type Guide = {
  title: string;
  intro: string;
  showcase: { goalTitle: string; sphere: string; deadline: string; percent: number; planTitle: string; stages: GuideStage[]; habit: string; reward: string; caption: string };
  sections: GuideSection[];
};

type Words = {
  stage: StageMethod;
  help: Record<HelpId, HelpEntry>;
  title: string;
  intro: string;
  show: Omit<Guide["showcase"], "percent" | "stages"> & { stages: [string, string[]][] };
  hierarchy: [string, string[]];
  difficulty: [string, string[], string[]];
  xp: [string, string[], string[], [string, string, string][]];
  repeats: [string, string[], string[], string[][]];
  schedule: [string, string[]];
  rewards: [string, string[]];
};

const SHOWCASE_TASKS: DifficultyLevel[][] = [
  ["medium", "easy"],
  ["hard", "hard"],
  ["epic", "trivial"],
];

function words(l: Locale): Words {
  const n = (x: number) => num(x, l);
  const D = DIFFICULTY_LABELS[l];
  const w = N.weight;
  const [s1, s2, s3] = N.stageTasksXp;
  const [l3, l4] = N.levelSteps;
  const dq = N.dailyQuest;
  const wq = N.weeklyQuest;
  const hu = N.habitUsual;
  switch (l) {
    case "en":
      return {
        stage: {
          hint: 'A good stage ends in something you can see: "long run reaches 15 km", not "train more". Aim for one to four weeks and three to seven tasks.',
          placeholder: "e.g. Long run reaches 15 km",
          emptyStage: "List the three to seven tasks that together produce this stage's result. Progress counts them by difficulty.",
        },
        help: {
          taskType: {
            title: "Single, recurring, streak",
            body: 'Single: done once, then it is finished. Recurring: comes back on a rhythm (daily, weekdays, days you pick); finishing one creates the next, and it never moves a goal. Streak: one task you check in on until you reach a count, like "run 20 times"; each check-in pays a little, the finish pays the rest.',
          },
          difficulty: {
            title: "What difficulty means",
            body: `How much the task resists you, not how hard it is in general: calling the clinic is ${D.trivial} for one person and ${D.hard} for another. It sets the XP and how far the task moves its stage. Most tasks are ${D.easy} or ${D.medium}; ${D.epic} is rare and usually a stage in disguise.`,
          },
          escrow: {
            title: "Hold XP until the stage closes",
            body: "With this on, a task inside a stage pays part of its XP when you finish it and holds the rest until the whole stage is done. It rewards finishing, not just starting. Turning it off pays out everything held.",
          },
          quests: {
            title: "Quests",
            body: "Small targets for the day, renewed every morning at your day start. When a bar fills, tap the quest to collect its bonus XP and coins. A quest you do not collect lapses with the day.",
          },
          loadNorm: {
            title: "Daily load norm",
            body: `How much task weight an ordinary day holds, in difficulty points (${D.trivial} ${w.trivial}, ${D.easy} ${w.easy}, ${D.medium} ${w.medium}, ${D.hard} ${w.hard}, ${D.epic} ${w.epic}). The day plan compares against it and quests scale with it. Raise it if you routinely do more, lower it for a lighter season.`,
          },
          bonusXp: {
            title: "How much bonus XP",
            body: `Paid once, when the whole stage or goal is done, on top of what its tasks earned. A good default is about a quarter of everything inside: tasks worth ${n(N.stageSum)} in a stage, bonus ${n(N.stageBonus)}; stages worth ${n(N.goalInside)} in a goal, bonus ${n(N.goalBonus)}. Go higher for something that matters a lot to you, 0 is fine too. Settings > How this works has the full scale.`,
          },
        },
        title: "How this works",
        intro:
          "morvanith turns what you want from life into what you do today. Below is one built system, start to finish, so you can see the shape before you build your own. None of it is in your data - it is an illustration.",
        show: {
          goalTitle: "Pass IELTS 7.5",
          sphere: "Learning",
          deadline: "due 14 Mar",
          planTitle: "Plan: six months to the exam",
          habit: "Habit: thirty minutes of English every day",
          reward: `Reward: a film in English, no subtitles - ${n(N.filmCoins)} coins`,
          caption:
            "One goal, one plan, three stages, tasks under each, a habit that feeds the goal, and a reward to spend coins on. You do not need all of it. A single task with no goal above it is a legitimate way to use this app.",
          stages: [
            ["Stage 1. Find out where I stand", ["Take a mock test", "Score it and write down the weak parts"]],
            ["Stage 2. Close the weak parts", ["Twenty writing tasks", "Ten speaking sessions"]],
            ["Stage 3. Exam shape", ["Three full mock exams under time", "Book the exam"]],
          ],
        },
        hierarchy: [
          "The hierarchy",
          [
            "A sphere, an area of your life, holds goals. A goal can have a plan. A plan breaks into stages. A stage holds tasks. Completing a task raises the stage, the plan and the goal above it, so progress only ever flows upward.",
            'None of it is required. A task can live without a stage, without a goal and without an area. The hierarchy is there when you want to see why you are doing something, not a tax you pay to write down "call the clinic".',
          ],
        ],
        difficulty: [
          "Difficulty and XP",
          [
            'Difficulty is how much resistance the thing costs you, not how hard it is objectively. "Call the clinic" is trivial for one person and hard for another. The same task changes over time: the first run is hard, the twentieth is easy. That is correct, not sloppy.',
            "XP = 0 is a legitimate choice. Some things you do not want to gamify, and a zero-XP task still moves the progress above it.",
          ],
          ["Difficulty", "XP", "Coins"],
        ],
        xp: [
          "How much XP to give",
          [
            "The numbers only mean something next to each other, so keep to one scale: a task earns by its difficulty, and whatever sits above tasks (a stage, a goal) earns a bonus of about a quarter of what is inside it. The forms suggest these values; change them when a thing matters more or less to you.",
            `For a sense of pace: level 2 takes ${n(N.level2)} XP, and each level after needs ${n(N.levelGrowth)} more than the one before (${n(l3)}, then ${n(l4)}). An ordinary day of three or four tasks is 60 to 100 XP, so the first level comes in about a week and later ones slow down.`,
          ],
          ["What", "How much, for example"],
          [
            ["Task", `${n(N.minXp)} to ${n(N.maxXp)}, by difficulty.`, `"Book the exam", ${D.trivial}: ${n(N.xp.trivial)}. "Take a mock test", ${D.medium}: ${n(N.xp.medium)}`],
            [
              "Streak task",
              `${n(N.streakCheckIn)} per check-in, the task XP on the last one.`,
              `"Run ${n(N.streakRuns)} times", ${D.hard}: ${n(N.streakRuns - 1)} x ${n(N.streakCheckIn)} + ${n(N.xp.hard)} = ${n(N.streakTotal)}`,
            ],
            ["Habit", `${n(hu[0])} to ${n(hu[1])} per check-in, ${n(N.habitXp)} by default.`, `"Read 30 minutes": ${n(N.habitXp)} a day`],
            ["Stage bonus", `About ${N.bonusPercent}% of its tasks.`, `Tasks ${n(s1)} + ${n(s2)} + ${n(s3)} = ${n(N.stageSum)}, bonus ${n(N.stageBonus)}`],
            ["Goal bonus", `About ${N.bonusPercent}% of everything inside.`, `Stages worth ${n(N.goalInside)} in all, bonus ${n(N.goalBonus)}`],
            ["Quest", "Set by the app.", `Daily ${n(dq[0])} to ${n(dq[1])}, weekly ${n(wq[0])} to ${n(wq[1])}`],
            ["Reward price", `In coins, 1 coin per ${n(N.xpPerCoin)} XP.`, `A film night at ${n(N.filmCoins)} coins is about four ${D.medium} tasks`],
          ],
        ],
        repeats: [
          "Four ways to repeat something",
          ["This is the part people mix up most often, so it is worth thirty seconds."],
          ["Kind", "What it is", "When it ends"],
          [
            ["Single task", "One action", "When you complete it"],
            ["Recurring task", "Comes back on a rule, for example every Monday", "Never, but each occurrence is its own task"],
            ["Streak task", "Needs N repetitions, for example twenty runs", "When the count is reached"],
            ["Habit", "An endless daily or weekly action with a streak", "Never. It is a rhythm, not a target"],
          ],
        ],
        schedule: [
          "Schedule and rest",
          [
            "Tasks with a slot, habits due today and rest blocks land on the schedule. Everything else waits in the unplanned panel until you place it.",
            "Rest is planned work, not a reward for work. A rest block is free, earns XP of its own, and is never something you have to unlock by finishing enough tasks.",
          ],
        ],
        rewards: [
          "Rewards, coins and penalties",
          [
            "There are two currencies and they do different jobs. XP is history: it decides your level and never falls. Coins are a balance: you earn them alongside XP and spend them on rewards.",
            "That is also why penalties only touch coins. Losing a level for a bad week would punish you twice and erase a path you actually walked. Penalties are off by default and stay your choice.",
          ],
        ],
      };
    case "ru":
      return {
        stage: {
          hint: "Хороший этап заканчивается чем-то видимым: «длинная пробежка достигает 15 км», а не «больше тренироваться». Рассчитывай на одну–четыре недели и три–семь задач.",
          placeholder: "напр. Длинная пробежка достигает 15 км",
          emptyStage: "Перечисли три–семь задач, которые вместе дают результат этого этапа. Прогресс считает их по сложности.",
        },
        help: {
          taskType: {
            title: "Разовая, повторяющаяся, серия",
            body: "Разовая: сделал один раз, и она закрыта. Повторяющаяся: возвращается в ритме (каждый день, по будням, в выбранные дни); выполнение создаёт следующую, и она никогда не двигает цель. Серия: одна задача, в которой ты отмечаешься до нужного числа, например «пробежать 20 раз»; каждая отметка платит немного, финиш — остальное.",
          },
          difficulty: {
            title: "Что значит сложность",
            body: `Насколько задача тебе сопротивляется, а не насколько она трудна вообще: позвонить в клинику для одного — «${D.trivial}», для другого — «${D.hard}». Сложность задаёт XP и то, насколько задача двигает свой этап. Большинство задач — «${D.easy}» или «${D.medium}»; «${D.epic}» бывает редко и обычно это замаскированный этап.`,
          },
          escrow: {
            title: "Придерживать XP до закрытия этапа",
            body: "Когда это включено, задача внутри этапа платит часть XP при выполнении, а остальное придерживает, пока не готов весь этап. Так награждается доведение до конца, а не только начало. Выключение выплачивает всё придержанное.",
          },
          quests: {
            title: "Квесты",
            body: "Небольшие цели на день, обновляются каждое утро в начале твоего дня. Когда полоска заполнится, нажми на квест и забери бонусные XP и монеты. Незабранный квест сгорает вместе с днём.",
          },
          loadNorm: {
            title: "Дневная норма нагрузки",
            body: `Сколько веса задач вмещает обычный день, в очках сложности (${D.trivial} ${w.trivial}, ${D.easy} ${w.easy}, ${D.medium} ${w.medium}, ${D.hard} ${w.hard}, ${D.epic} ${w.epic}). План дня сравнивается с ней, а квесты подстраиваются под неё. Подними, если обычно делаешь больше, снизь на более лёгкий период.`,
          },
          bonusXp: {
            title: "Сколько бонусных XP",
            body: `Выплачивается один раз, когда готов весь этап или цель, сверх того, что заработали задачи. Хорошее значение по умолчанию — примерно четверть всего внутри: задачи этапа на ${n(N.stageSum)}, бонус ${n(N.stageBonus)}; этапы цели на ${n(N.goalInside)}, бонус ${n(N.goalBonus)}. Ставь больше для того, что для тебя очень важно, 0 тоже допустим. Полная шкала — в Настройки > Как это устроено.`,
          },
        },
        title: "Как это устроено",
        intro:
          "morvanith превращает то, чего ты хочешь от жизни, в то, что ты делаешь сегодня. Ниже — одна готовая система от начала до конца, чтобы ты увидел форму, прежде чем строить свою. Ничего из этого нет в твоих данных — это иллюстрация.",
        show: {
          goalTitle: "Сдать IELTS на 7.5",
          sphere: "Обучение",
          deadline: "до 14 мар",
          planTitle: "План: полгода до экзамена",
          habit: "Привычка: тридцать минут английского каждый день",
          reward: `Награда: фильм на английском без субтитров — ${n(N.filmCoins)} монет`,
          caption:
            "Одна цель, один план, три этапа, задачи в каждом, привычка, которая питает цель, и награда, на которую тратятся монеты. Всё это не обязательно. Одна задача без цели над ней — вполне законный способ пользоваться приложением.",
          stages: [
            ["Этап 1. Понять, где я сейчас", ["Пройти пробный тест", "Оценить его и выписать слабые места"]],
            ["Этап 2. Закрыть слабые места", ["Двадцать письменных заданий", "Десять разговорных занятий"]],
            ["Этап 3. Экзаменационная форма", ["Три полных пробных экзамена на время", "Записаться на экзамен"]],
          ],
        },
        hierarchy: [
          "Иерархия",
          [
            "Сфера, область твоей жизни, содержит цели. У цели может быть план. План делится на этапы. Этап содержит задачи. Выполненная задача поднимает этап, план и цель над ней, так что прогресс всегда течёт только вверх.",
            "Ничего из этого не обязательно. Задача может жить без этапа, без цели и без сферы. Иерархия нужна, когда хочешь видеть, зачем что-то делаешь, а не как налог за то, чтобы записать «позвонить в клинику».",
          ],
        ],
        difficulty: [
          "Сложность и XP",
          [
            "Сложность — это сколько сопротивления тебе стоит дело, а не насколько оно трудно объективно. «Позвонить в клинику» для одного тривиально, для другого сложно. Одна и та же задача меняется со временем: первая пробежка трудная, двадцатая лёгкая. Это правильно, а не небрежно.",
            "XP = 0 — законный выбор. Некоторые вещи не хочется превращать в игру, а задача без XP всё равно двигает прогресс над ней.",
          ],
          ["Сложность", "XP", "Монеты"],
        ],
        xp: [
          "Сколько XP давать",
          [
            "Числа что-то значат только рядом друг с другом, поэтому держись одной шкалы: задача зарабатывает по сложности, а всё, что над задачами (этап, цель), получает бонус примерно в четверть того, что внутри. Формы подсказывают эти значения; меняй их, когда что-то значит для тебя больше или меньше.",
            `Для ощущения темпа: уровень 2 требует ${n(N.level2)} XP, а каждый следующий — на ${n(N.levelGrowth)} больше предыдущего (${n(l3)}, затем ${n(l4)}). Обычный день из трёх-четырёх задач — это 60–100 XP, так что первый уровень приходит примерно за неделю, а дальше темп замедляется.`,
          ],
          ["Что", "Сколько, например"],
          [
            [
              "Задача",
              `От ${n(N.minXp)} до ${n(N.maxXp)}, по сложности.`,
              `«Записаться на экзамен», ${D.trivial}: ${n(N.xp.trivial)}. «Пройти пробный тест», ${D.medium}: ${n(N.xp.medium)}`,
            ],
            [
              "Серия",
              `${n(N.streakCheckIn)} за отметку, XP задачи — за последнюю.`,
              `«Пробежать ${n(N.streakRuns)} раз», ${D.hard}: ${n(N.streakRuns - 1)} x ${n(N.streakCheckIn)} + ${n(N.xp.hard)} = ${n(N.streakTotal)}`,
            ],
            ["Привычка", `От ${n(hu[0])} до ${n(hu[1])} за отметку, по умолчанию ${n(N.habitXp)}.`, `«Читать 30 минут»: ${n(N.habitXp)} в день`],
            ["Бонус этапа", `Около ${N.bonusPercent} % его задач.`, `Задачи ${n(s1)} + ${n(s2)} + ${n(s3)} = ${n(N.stageSum)}, бонус ${n(N.stageBonus)}`],
            ["Бонус цели", `Около ${N.bonusPercent} % всего внутри.`, `Этапы на ${n(N.goalInside)} в сумме, бонус ${n(N.goalBonus)}`],
            ["Квест", "Задаёт приложение.", `Дневные ${n(dq[0])}–${n(dq[1])}, недельные ${n(wq[0])}–${n(wq[1])}`],
            ["Цена награды", `В монетах, 1 монета за ${n(N.xpPerCoin)} XP.`, `Вечер с фильмом за ${n(N.filmCoins)} монет — это примерно четыре задачи «${D.medium}»`],
          ],
        ],
        repeats: [
          "Четыре способа что-то повторять",
          ["Это то, что путают чаще всего, так что стоит потратить тридцать секунд."],
          ["Вид", "Что это", "Когда заканчивается"],
          [
            ["Разовая задача", "Одно действие", "Когда ты её выполнишь"],
            ["Повторяющаяся задача", "Возвращается по правилу, например каждый понедельник", "Никогда, но каждое повторение — отдельная задача"],
            ["Серия", "Нужно N повторений, например двадцать пробежек", "Когда набрано нужное число"],
            ["Привычка", "Бесконечное ежедневное или еженедельное действие с серией", "Никогда. Это ритм, а не цель"],
          ],
        ],
        schedule: [
          "Расписание и отдых",
          [
            "Задачи со временем, привычки на сегодня и блоки отдыха попадают в расписание. Всё остальное ждёт в панели незапланированного, пока ты его не разместишь.",
            "Отдых — это запланированная работа, а не награда за работу. Блок отдыха бесплатен, сам приносит XP и никогда не требует, чтобы его сначала заслужили выполненными задачами.",
          ],
        ],
        rewards: [
          "Награды, монеты и штрафы",
          [
            "Есть две валюты, и у них разная работа. XP — это история: от них зависит уровень, и они никогда не уменьшаются. Монеты — это баланс: ты зарабатываешь их вместе с XP и тратишь на награды.",
            "Поэтому штрафы касаются только монет. Потерять уровень за плохую неделю значило бы наказать дважды и стереть путь, который ты действительно прошёл. Штрафы по умолчанию выключены и остаются твоим выбором.",
          ],
        ],
      };
    case "uk":
      return {
        stage: {
          hint: "Добрий етап закінчується чимось видимим: «довга пробіжка сягає 15 км», а не «більше тренуватися». Розраховуй на один–чотири тижні та три–сім задач.",
          placeholder: "напр. Довга пробіжка сягає 15 км",
          emptyStage: "Перелічи три–сім задач, які разом дають результат цього етапу. Прогрес рахує їх за складністю.",
        },
        help: {
          taskType: {
            title: "Разова, повторювана, серія",
            body: "Разова: зробив один раз, і її закрито. Повторювана: повертається в ритмі (щодня, у будні, у вибрані дні); виконання створює наступну, і вона ніколи не рухає ціль. Серія: одна задача, у якій ти позначаєшся до потрібного числа, наприклад «пробігти 20 разів»; кожна позначка платить трохи, фініш — решту.",
          },
          difficulty: {
            title: "Що означає складність",
            body: `Наскільки задача тобі опирається, а не наскільки вона важка загалом: зателефонувати до клініки для одного — «${D.trivial}», для іншого — «${D.hard}». Складність задає XP і те, наскільки задача рухає свій етап. Більшість задач — «${D.easy}» або «${D.medium}»; «${D.epic}» буває рідко й зазвичай це замаскований етап.`,
          },
          escrow: {
            title: "Притримувати XP до закриття етапу",
            body: "Коли це ввімкнено, задача всередині етапу платить частину XP під час виконання, а решту притримує, доки не готовий увесь етап. Так винагороджується доведення до кінця, а не лише початок. Вимкнення виплачує все притримане.",
          },
          quests: {
            title: "Квести",
            body: "Невеликі цілі на день, оновлюються щоранку на початку твого дня. Коли смужка заповниться, натисни на квест і забери бонусні XP і монети. Незабраний квест згорає разом із днем.",
          },
          loadNorm: {
            title: "Денна норма навантаження",
            body: `Скільки ваги задач вміщує звичайний день, в очках складності (${D.trivial} ${w.trivial}, ${D.easy} ${w.easy}, ${D.medium} ${w.medium}, ${D.hard} ${w.hard}, ${D.epic} ${w.epic}). План дня порівнюється з нею, а квести підлаштовуються під неї. Підніми, якщо зазвичай робиш більше, знизь на легший період.`,
          },
          bonusXp: {
            title: "Скільки бонусних XP",
            body: `Виплачується один раз, коли готовий увесь етап чи ціль, понад те, що заробили задачі. Добре значення за замовчуванням — приблизно чверть усього всередині: задачі етапу на ${n(N.stageSum)}, бонус ${n(N.stageBonus)}; етапи цілі на ${n(N.goalInside)}, бонус ${n(N.goalBonus)}. Став більше для того, що для тебе дуже важливо, 0 теж припустимий. Повна шкала — у Налаштування > Як це влаштовано.`,
          },
        },
        title: "Як це влаштовано",
        intro:
          "morvanith перетворює те, чого ти хочеш від життя, на те, що ти робиш сьогодні. Нижче — одна готова система від початку до кінця, щоб ти побачив форму, перш ніж будувати свою. Нічого з цього немає у твоїх даних — це ілюстрація.",
        show: {
          goalTitle: "Скласти IELTS на 7.5",
          sphere: "Навчання",
          deadline: "до 14 бер",
          planTitle: "План: пів року до іспиту",
          habit: "Звичка: тридцять хвилин англійської щодня",
          reward: `Нагорода: фільм англійською без субтитрів — ${n(N.filmCoins)} монет`,
          caption:
            "Одна ціль, один план, три етапи, задачі в кожному, звичка, що живить ціль, і нагорода, на яку витрачаються монети. Усе це не обов'язково. Одна задача без цілі над нею — цілком законний спосіб користуватися застосунком.",
          stages: [
            ["Етап 1. Зрозуміти, де я зараз", ["Пройти пробний тест", "Оцінити його й виписати слабкі місця"]],
            ["Етап 2. Закрити слабкі місця", ["Двадцять письмових завдань", "Десять розмовних занять"]],
            ["Етап 3. Екзаменаційна форма", ["Три повні пробні іспити на час", "Записатися на іспит"]],
          ],
        },
        hierarchy: [
          "Ієрархія",
          [
            "Сфера, ділянка твого життя, містить цілі. Ціль може мати план. План ділиться на етапи. Етап містить задачі. Виконана задача піднімає етап, план і ціль над нею, тож прогрес завжди тече лише вгору.",
            "Нічого з цього не обов'язково. Задача може жити без етапу, без цілі й без сфери. Ієрархія потрібна, коли хочеш бачити, навіщо щось робиш, а не як податок за те, щоб записати «зателефонувати до клініки».",
          ],
        ],
        difficulty: [
          "Складність і XP",
          [
            "Складність — це скільки опору тобі коштує справа, а не наскільки вона важка об'єктивно. «Зателефонувати до клініки» для одного тривіально, для іншого складно. Та сама задача змінюється з часом: перша пробіжка важка, двадцята легка. Це правильно, а не недбало.",
            "XP = 0 — законний вибір. Деякі речі не хочеться перетворювати на гру, а задача без XP однаково рухає прогрес над нею.",
          ],
          ["Складність", "XP", "Монети"],
        ],
        xp: [
          "Скільки XP давати",
          [
            "Числа щось означають лише поруч одне з одним, тож тримайся однієї шкали: задача заробляє за складністю, а все, що над задачами (етап, ціль), отримує бонус приблизно в чверть того, що всередині. Форми підказують ці значення; змінюй їх, коли щось важить для тебе більше чи менше.",
            `Для відчуття темпу: рівень 2 потребує ${n(N.level2)} XP, а кожен наступний — на ${n(N.levelGrowth)} більше за попередній (${n(l3)}, потім ${n(l4)}). Звичайний день із трьох-чотирьох задач — це 60–100 XP, тож перший рівень приходить приблизно за тиждень, а далі темп сповільнюється.`,
          ],
          ["Що", "Скільки, наприклад"],
          [
            [
              "Задача",
              `Від ${n(N.minXp)} до ${n(N.maxXp)}, за складністю.`,
              `«Записатися на іспит», ${D.trivial}: ${n(N.xp.trivial)}. «Пройти пробний тест», ${D.medium}: ${n(N.xp.medium)}`,
            ],
            [
              "Серія",
              `${n(N.streakCheckIn)} за позначку, XP задачі — за останню.`,
              `«Пробігти ${n(N.streakRuns)} разів», ${D.hard}: ${n(N.streakRuns - 1)} x ${n(N.streakCheckIn)} + ${n(N.xp.hard)} = ${n(N.streakTotal)}`,
            ],
            ["Звичка", `Від ${n(hu[0])} до ${n(hu[1])} за позначку, за замовчуванням ${n(N.habitXp)}.`, `«Читати 30 хвилин»: ${n(N.habitXp)} на день`],
            ["Бонус етапу", `Близько ${N.bonusPercent} % його задач.`, `Задачі ${n(s1)} + ${n(s2)} + ${n(s3)} = ${n(N.stageSum)}, бонус ${n(N.stageBonus)}`],
            ["Бонус цілі", `Близько ${N.bonusPercent} % усього всередині.`, `Етапи на ${n(N.goalInside)} загалом, бонус ${n(N.goalBonus)}`],
            ["Квест", "Задає застосунок.", `Денні ${n(dq[0])}–${n(dq[1])}, тижневі ${n(wq[0])}–${n(wq[1])}`],
            ["Ціна нагороди", `У монетах, 1 монета за ${n(N.xpPerCoin)} XP.`, `Вечір із фільмом за ${n(N.filmCoins)} монет — це приблизно чотири задачі «${D.medium}»`],
          ],
        ],
        repeats: [
          "Чотири способи щось повторювати",
          ["Це те, що плутають найчастіше, тож варто витратити тридцять секунд."],
          ["Вид", "Що це", "Коли закінчується"],
          [
            ["Разова задача", "Одна дія", "Коли ти її виконаєш"],
            ["Повторювана задача", "Повертається за правилом, наприклад щопонеділка", "Ніколи, але кожне повторення — окрема задача"],
            ["Серія", "Потрібно N повторень, наприклад двадцять пробіжок", "Коли набрано потрібне число"],
            ["Звичка", "Безкінечна щоденна чи щотижнева дія із серією", "Ніколи. Це ритм, а не ціль"],
          ],
        ],
        schedule: [
          "Розклад і відпочинок",
          [
            "Задачі з часом, звички на сьогодні й блоки відпочинку потрапляють у розклад. Усе інше чекає в панелі незапланованого, доки ти його не розмістиш.",
            "Відпочинок — це запланована робота, а не нагорода за роботу. Блок відпочинку безкоштовний, сам приносить XP і ніколи не вимагає, щоб його спершу заслужили виконаними задачами.",
          ],
        ],
        rewards: [
          "Нагороди, монети й штрафи",
          [
            "Є дві валюти, і в них різна робота. XP — це історія: від них залежить рівень, і вони ніколи не зменшуються. Монети — це баланс: ти заробляєш їх разом із XP і витрачаєш на нагороди.",
            "Тому штрафи стосуються лише монет. Втратити рівень за поганий тиждень означало б покарати двічі й стерти шлях, який ти справді пройшов. Штрафи за замовчуванням вимкнені й лишаються твоїм вибором.",
          ],
        ],
      };
    case "ro":
      return {
        stage: {
          hint: "O etapă bună se termină cu ceva vizibil: „alergarea lungă ajunge la 15 km”, nu „mă antrenez mai mult”. Țintește una până la patru săptămâni și trei până la șapte sarcini.",
          placeholder: "ex. Alergarea lungă ajunge la 15 km",
          emptyStage: "Enumeră cele trei până la șapte sarcini care împreună dau rezultatul acestei etape. Progresul le numără după dificultate.",
        },
        help: {
          taskType: {
            title: "Unică, recurentă, serie",
            body: "Unică: o faci o dată și s-a terminat. Recurentă: revine într-un ritm (zilnic, în zilele lucrătoare, în zilele alese); terminarea ei o creează pe următoarea și nu mișcă niciodată un obiectiv. Serie: o sarcină pe care o bifezi până atingi un număr, ca „alerg de 20 de ori”; fiecare bifare plătește puțin, finalul plătește restul.",
          },
          difficulty: {
            title: "Ce înseamnă dificultatea",
            body: `Cât ți se împotrivește sarcina, nu cât de grea e în general: să suni la clinică e ${D.trivial} pentru cineva și ${D.hard} pentru altcineva. Stabilește XP-ul și cât avansează sarcina etapa ei. Cele mai multe sarcini sunt ${D.easy} sau ${D.medium}; ${D.epic} e rar și de obicei e o etapă deghizată.`,
          },
          escrow: {
            title: "Reține XP până se închide etapa",
            body: "Cu asta pornit, o sarcină dintr-o etapă plătește o parte din XP când o termini și reține restul până e gata toată etapa. Răsplătește terminarea, nu doar începutul. Oprirea plătește tot ce e reținut.",
          },
          quests: {
            title: "Misiuni",
            body: "Ținte mici pentru ziua respectivă, reînnoite în fiecare dimineață la începutul zilei tale. Când se umple o bară, apasă misiunea ca să iei XP și monedele bonus. O misiune nerevendicată expiră odată cu ziua.",
          },
          loadNorm: {
            title: "Norma zilnică de încărcare",
            body: `Câtă greutate de sarcini încape într-o zi obișnuită, în puncte de dificultate (${D.trivial} ${w.trivial}, ${D.easy} ${w.easy}, ${D.medium} ${w.medium}, ${D.hard} ${w.hard}, ${D.epic} ${w.epic}). Planul zilei se compară cu ea, iar misiunile se ajustează după ea. Crește-o dacă faci de obicei mai mult, scade-o pentru o perioadă mai ușoară.`,
          },
          bonusXp: {
            title: "Cât XP bonus",
            body: `Se plătește o dată, când e gata toată etapa sau obiectivul, peste ce au câștigat sarcinile. O valoare bună e cam un sfert din tot ce e înăuntru: sarcini de ${n(N.stageSum)} într-o etapă, bonus ${n(N.stageBonus)}; etape de ${n(N.goalInside)} într-un obiectiv, bonus ${n(N.goalBonus)}. Pune mai mult pentru ce contează mult pentru tine, și 0 e în regulă. Setări > Cum funcționează are scala completă.`,
          },
        },
        title: "Cum funcționează",
        intro:
          "morvanith transformă ce vrei de la viață în ce faci azi. Mai jos e un sistem construit cap-coadă, ca să vezi forma înainte să-l construiești pe al tău. Nimic din el nu e în datele tale - e o ilustrație.",
        show: {
          goalTitle: "Trec IELTS cu 7.5",
          sphere: "Învățare",
          deadline: "până pe 14 mar",
          planTitle: "Plan: șase luni până la examen",
          habit: "Obicei: treizeci de minute de engleză în fiecare zi",
          reward: `Recompensă: un film în engleză, fără subtitrări - ${n(N.filmCoins)} de monede`,
          caption:
            "Un obiectiv, un plan, trei etape, sarcini sub fiecare, un obicei care hrănește obiectivul și o recompensă pe care cheltui monede. Nu ai nevoie de toate. O singură sarcină fără obiectiv deasupra e un mod legitim de a folosi aplicația.",
          stages: [
            ["Etapa 1. Află unde mă aflu", ["Dă un test de probă", "Notează-l și scrie punctele slabe"]],
            ["Etapa 2. Acoperă punctele slabe", ["Douăzeci de exerciții de scriere", "Zece sesiuni de vorbire"]],
            ["Etapa 3. Formă de examen", ["Trei examene complete de probă, cronometrate", "Înscrie-te la examen"]],
          ],
        },
        hierarchy: [
          "Ierarhia",
          [
            "O sferă, o zonă a vieții tale, conține obiective. Un obiectiv poate avea un plan. Un plan se împarte în etape. O etapă conține sarcini. Terminarea unei sarcini ridică etapa, planul și obiectivul de deasupra, așa că progresul curge mereu doar în sus.",
            "Nimic din toate astea nu e obligatoriu. O sarcină poate trăi fără etapă, fără obiectiv și fără sferă. Ierarhia e acolo când vrei să vezi de ce faci ceva, nu o taxă pe care o plătești ca să notezi „sun la clinică”.",
          ],
        ],
        difficulty: [
          "Dificultate și XP",
          [
            "Dificultatea e câtă rezistență te costă lucrul, nu cât de greu e obiectiv. „Sun la clinică” e banal pentru cineva și greu pentru altcineva. Aceeași sarcină se schimbă în timp: prima alergare e grea, a douăzecea e ușoară. Asta e corect, nu neglijent.",
            "XP = 0 e o alegere legitimă. Unele lucruri nu vrei să le transformi în joc, iar o sarcină cu zero XP tot mișcă progresul de deasupra.",
          ],
          ["Dificultate", "XP", "Monede"],
        ],
        xp: [
          "Cât XP să dai",
          [
            "Numerele înseamnă ceva doar unele lângă altele, așa că păstrează o singură scală: o sarcină câștigă după dificultate, iar ce stă deasupra sarcinilor (o etapă, un obiectiv) câștigă un bonus de cam un sfert din ce e înăuntru. Formularele sugerează aceste valori; schimbă-le când ceva contează mai mult sau mai puțin pentru tine.",
            `Pentru o idee despre ritm: nivelul 2 cere ${n(N.level2)} XP, iar fiecare nivel următor cere cu ${n(N.levelGrowth)} mai mult decât cel dinainte (${n(l3)}, apoi ${n(l4)}). O zi obișnuită cu trei sau patru sarcini înseamnă 60-100 XP, așa că primul nivel vine în cam o săptămână, iar următoarele încetinesc.`,
          ],
          ["Ce", "Cât, de exemplu"],
          [
            [
              "Sarcină",
              `Între ${n(N.minXp)} și ${n(N.maxXp)}, după dificultate.`,
              `„Înscrie-te la examen”, ${D.trivial}: ${n(N.xp.trivial)}. „Dă un test de probă”, ${D.medium}: ${n(N.xp.medium)}`,
            ],
            [
              "Serie",
              `${n(N.streakCheckIn)} pe bifare, XP-ul sarcinii la ultima.`,
              `„Alerg de ${n(N.streakRuns)} de ori”, ${D.hard}: ${n(N.streakRuns - 1)} x ${n(N.streakCheckIn)} + ${n(N.xp.hard)} = ${n(N.streakTotal)}`,
            ],
            ["Obicei", `Între ${n(hu[0])} și ${n(hu[1])} pe bifare, implicit ${n(N.habitXp)}.`, `„Citesc 30 de minute”: ${n(N.habitXp)} pe zi`],
            ["Bonus de etapă", `Cam ${N.bonusPercent}% din sarcinile ei.`, `Sarcini ${n(s1)} + ${n(s2)} + ${n(s3)} = ${n(N.stageSum)}, bonus ${n(N.stageBonus)}`],
            ["Bonus de obiectiv", `Cam ${N.bonusPercent}% din tot ce e înăuntru.`, `Etape de ${n(N.goalInside)} în total, bonus ${n(N.goalBonus)}`],
            ["Misiune", "Stabilită de aplicație.", `Zilnice ${n(dq[0])}-${n(dq[1])}, săptămânale ${n(wq[0])}-${n(wq[1])}`],
            ["Prețul recompensei", `În monede, 1 monedă la ${n(N.xpPerCoin)} XP.`, `O seară de film la ${n(N.filmCoins)} de monede înseamnă cam patru sarcini ${D.medium}`],
          ],
        ],
        repeats: [
          "Patru feluri de a repeta ceva",
          ["Aici se încurcă oamenii cel mai des, așa că merită treizeci de secunde."],
          ["Fel", "Ce este", "Când se termină"],
          [
            ["Sarcină unică", "O singură acțiune", "Când o termini"],
            ["Sarcină recurentă", "Revine după o regulă, de exemplu în fiecare luni", "Niciodată, dar fiecare apariție e o sarcină separată"],
            ["Serie", "Cere N repetări, de exemplu douăzeci de alergări", "Când e atins numărul"],
            ["Obicei", "O acțiune zilnică sau săptămânală fără sfârșit, cu serie", "Niciodată. E un ritm, nu o țintă"],
          ],
        ],
        schedule: [
          "Program și odihnă",
          [
            "Sarcinile cu interval, obiceiurile de azi și blocurile de odihnă ajung în program. Restul așteaptă în panoul neplanificat până le așezi.",
            "Odihna e muncă planificată, nu o recompensă pentru muncă. Un bloc de odihnă e gratuit, aduce XP propriu și nu trebuie niciodată deblocat terminând destule sarcini.",
          ],
        ],
        rewards: [
          "Recompense, monede și penalizări",
          [
            "Sunt două monede și fac lucruri diferite. XP-ul e istorie: decide nivelul și nu scade niciodată. Monedele sunt un sold: le câștigi odată cu XP-ul și le cheltui pe recompense.",
            "De aceea penalizările ating doar monedele. Să pierzi un nivel pentru o săptămână proastă te-ar pedepsi de două ori și ar șterge un drum pe care chiar l-ai parcurs. Penalizările sunt oprite implicit și rămân alegerea ta.",
          ],
        ],
      };
    case "de":
      return {
        stage: {
          hint: "Eine gute Etappe endet mit etwas Sichtbarem: „langer Lauf erreicht 15 km“, nicht „mehr trainieren“. Plane ein bis vier Wochen und drei bis sieben Aufgaben.",
          placeholder: "z. B. Langer Lauf erreicht 15 km",
          emptyStage: "Liste die drei bis sieben Aufgaben auf, die zusammen das Ergebnis dieser Etappe ergeben. Der Fortschritt zählt sie nach Schwierigkeit.",
        },
        help: {
          taskType: {
            title: "Einmalig, wiederkehrend, Serie",
            body: "Einmalig: einmal erledigt, dann fertig. Wiederkehrend: kommt in einem Rhythmus wieder (täglich, werktags, an gewählten Tagen); das Erledigen erzeugt die nächste, und sie bewegt nie ein Ziel. Serie: eine Aufgabe, bei der du eincheckst, bis eine Zahl erreicht ist, etwa „20-mal laufen“; jeder Check-in zahlt ein wenig, der Abschluss den Rest.",
          },
          difficulty: {
            title: "Was Schwierigkeit bedeutet",
            body: `Wie sehr sich die Aufgabe dir widersetzt, nicht wie schwer sie allgemein ist: in der Praxis anzurufen ist für die eine ${D.trivial} und für den anderen ${D.hard}. Sie bestimmt die XP und wie weit die Aufgabe ihre Etappe voranbringt. Die meisten Aufgaben sind ${D.easy} oder ${D.medium}; ${D.epic} ist selten und meist eine verkleidete Etappe.`,
          },
          escrow: {
            title: "XP bis zum Etappenabschluss zurückhalten",
            body: "Ist das an, zahlt eine Aufgabe in einer Etappe beim Erledigen einen Teil ihrer XP und hält den Rest zurück, bis die ganze Etappe fertig ist. Das belohnt das Abschließen, nicht nur das Anfangen. Ausschalten zahlt alles Zurückgehaltene aus.",
          },
          quests: {
            title: "Quests",
            body: "Kleine Ziele für den Tag, jeden Morgen zu deinem Tagesbeginn erneuert. Ist ein Balken voll, tippe die Quest an, um ihre Bonus-XP und Münzen abzuholen. Eine nicht abgeholte Quest verfällt mit dem Tag.",
          },
          loadNorm: {
            title: "Tägliche Lastnorm",
            body: `Wie viel Aufgabengewicht ein gewöhnlicher Tag trägt, in Schwierigkeitspunkten (${D.trivial} ${w.trivial}, ${D.easy} ${w.easy}, ${D.medium} ${w.medium}, ${D.hard} ${w.hard}, ${D.epic} ${w.epic}). Der Tagesplan vergleicht sich damit, und die Quests richten sich danach. Erhöhe sie, wenn du regelmäßig mehr schaffst, senke sie für eine leichtere Zeit.`,
          },
          bonusXp: {
            title: "Wie viel Bonus-XP",
            body: `Wird einmal gezahlt, wenn die ganze Etappe oder das Ziel fertig ist, zusätzlich zu dem, was die Aufgaben verdient haben. Ein guter Richtwert ist etwa ein Viertel von allem darin: Aufgaben im Wert von ${n(N.stageSum)} in einer Etappe, Bonus ${n(N.stageBonus)}; Etappen im Wert von ${n(N.goalInside)} in einem Ziel, Bonus ${n(N.goalBonus)}. Geh höher für etwas, das dir viel bedeutet, auch 0 ist in Ordnung. Einstellungen > So funktioniert es hat die ganze Skala.`,
          },
        },
        title: "So funktioniert es",
        intro:
          "morvanith macht aus dem, was du vom Leben willst, das, was du heute tust. Unten steht ein fertig gebautes System von Anfang bis Ende, damit du die Form siehst, bevor du dein eigenes baust. Nichts davon ist in deinen Daten - es ist eine Illustration.",
        show: {
          goalTitle: "IELTS mit 7.5 bestehen",
          sphere: "Lernen",
          deadline: "fällig 14. März",
          planTitle: "Plan: sechs Monate bis zur Prüfung",
          habit: "Gewohnheit: jeden Tag dreißig Minuten Englisch",
          reward: `Belohnung: ein Film auf Englisch ohne Untertitel - ${n(N.filmCoins)} Münzen`,
          caption:
            "Ein Ziel, ein Plan, drei Etappen, Aufgaben unter jeder, eine Gewohnheit, die das Ziel nährt, und eine Belohnung, für die du Münzen ausgibst. Du brauchst nicht alles davon. Eine einzelne Aufgabe ohne Ziel darüber ist eine legitime Art, diese App zu nutzen.",
          stages: [
            ["Etappe 1. Herausfinden, wo ich stehe", ["Einen Probetest machen", "Ihn auswerten und die Schwächen notieren"]],
            ["Etappe 2. Die Schwächen schließen", ["Zwanzig Schreibaufgaben", "Zehn Sprechübungen"]],
            ["Etappe 3. Prüfungsform", ["Drei volle Probeprüfungen auf Zeit", "Die Prüfung buchen"]],
          ],
        },
        hierarchy: [
          "Die Hierarchie",
          [
            "Ein Bereich, ein Gebiet deines Lebens, enthält Ziele. Ein Ziel kann einen Plan haben. Ein Plan zerfällt in Etappen. Eine Etappe enthält Aufgaben. Eine erledigte Aufgabe hebt die Etappe, den Plan und das Ziel darüber, der Fortschritt fließt also immer nur nach oben.",
            "Nichts davon ist Pflicht. Eine Aufgabe kann ohne Etappe, ohne Ziel und ohne Bereich leben. Die Hierarchie ist da, wenn du sehen willst, warum du etwas tust, keine Abgabe, die du zahlst, um „in der Praxis anrufen“ aufzuschreiben.",
          ],
        ],
        difficulty: [
          "Schwierigkeit und XP",
          [
            "Schwierigkeit ist, wie viel Überwindung dich eine Sache kostet, nicht wie schwer sie objektiv ist. „In der Praxis anrufen“ ist für die eine trivial und für den anderen schwer. Dieselbe Aufgabe ändert sich mit der Zeit: der erste Lauf ist schwer, der zwanzigste leicht. Das ist richtig, nicht schlampig.",
            "XP = 0 ist eine legitime Wahl. Manches willst du nicht zum Spiel machen, und eine Aufgabe ohne XP bewegt trotzdem den Fortschritt darüber.",
          ],
          ["Schwierigkeit", "XP", "Münzen"],
        ],
        xp: [
          "Wie viel XP vergeben",
          [
            "Die Zahlen bedeuten nur nebeneinander etwas, also bleib bei einer Skala: eine Aufgabe verdient nach ihrer Schwierigkeit, und was über Aufgaben steht (eine Etappe, ein Ziel), bekommt einen Bonus von etwa einem Viertel dessen, was darin steckt. Die Formulare schlagen diese Werte vor; ändere sie, wenn dir etwas mehr oder weniger bedeutet.",
            `Für ein Gefühl fürs Tempo: Level 2 braucht ${n(N.level2)} XP, und jedes weitere Level braucht ${n(N.levelGrowth)} mehr als das vorige (${n(l3)}, dann ${n(l4)}). Ein gewöhnlicher Tag mit drei oder vier Aufgaben bringt 60 bis 100 XP, das erste Level kommt also in etwa einer Woche, spätere dauern länger.`,
          ],
          ["Was", "Wie viel, zum Beispiel"],
          [
            [
              "Aufgabe",
              `${n(N.minXp)} bis ${n(N.maxXp)}, nach Schwierigkeit.`,
              `„Die Prüfung buchen“, ${D.trivial}: ${n(N.xp.trivial)}. „Einen Probetest machen“, ${D.medium}: ${n(N.xp.medium)}`,
            ],
            [
              "Serie",
              `${n(N.streakCheckIn)} pro Check-in, die Aufgaben-XP beim letzten.`,
              `„${n(N.streakRuns)}-mal laufen“, ${D.hard}: ${n(N.streakRuns - 1)} x ${n(N.streakCheckIn)} + ${n(N.xp.hard)} = ${n(N.streakTotal)}`,
            ],
            ["Gewohnheit", `${n(hu[0])} bis ${n(hu[1])} pro Check-in, standardmäßig ${n(N.habitXp)}.`, `„30 Minuten lesen“: ${n(N.habitXp)} pro Tag`],
            ["Etappenbonus", `Etwa ${N.bonusPercent} % ihrer Aufgaben.`, `Aufgaben ${n(s1)} + ${n(s2)} + ${n(s3)} = ${n(N.stageSum)}, Bonus ${n(N.stageBonus)}`],
            ["Zielbonus", `Etwa ${N.bonusPercent} % von allem darin.`, `Etappen im Wert von ${n(N.goalInside)} insgesamt, Bonus ${n(N.goalBonus)}`],
            ["Quest", "Von der App festgelegt.", `Täglich ${n(dq[0])} bis ${n(dq[1])}, wöchentlich ${n(wq[0])} bis ${n(wq[1])}`],
            ["Preis einer Belohnung", `In Münzen, 1 Münze pro ${n(N.xpPerCoin)} XP.`, `Ein Filmabend für ${n(N.filmCoins)} Münzen sind etwa vier Aufgaben „${D.medium}“`],
          ],
        ],
        repeats: [
          "Vier Arten, etwas zu wiederholen",
          ["Das wird am häufigsten verwechselt, also lohnen sich dreißig Sekunden."],
          ["Art", "Was es ist", "Wann es endet"],
          [
            ["Einmalige Aufgabe", "Eine Handlung", "Wenn du sie erledigst"],
            ["Wiederkehrende Aufgabe", "Kommt nach einer Regel wieder, zum Beispiel jeden Montag", "Nie, aber jedes Vorkommen ist eine eigene Aufgabe"],
            ["Serie", "Braucht N Wiederholungen, zum Beispiel zwanzig Läufe", "Wenn die Zahl erreicht ist"],
            ["Gewohnheit", "Eine endlose tägliche oder wöchentliche Handlung mit Serie", "Nie. Sie ist ein Rhythmus, kein Ziel"],
          ],
        ],
        schedule: [
          "Zeitplan und Pausen",
          [
            "Aufgaben mit einem Zeitfenster, heute fällige Gewohnheiten und Pausenblöcke landen im Zeitplan. Alles andere wartet im Bereich Ungeplant, bis du es einplanst.",
            "Erholung ist geplante Arbeit, keine Belohnung für Arbeit. Ein Pausenblock ist gratis, bringt eigene XP und muss nie erst durch genug erledigte Aufgaben freigeschaltet werden.",
          ],
        ],
        rewards: [
          "Belohnungen, Münzen und Strafen",
          [
            "Es gibt zwei Währungen mit verschiedenen Aufgaben. XP sind Geschichte: sie bestimmen dein Level und sinken nie. Münzen sind ein Guthaben: du verdienst sie zusammen mit XP und gibst sie für Belohnungen aus.",
            "Darum treffen Strafen nur Münzen. Ein Level für eine schlechte Woche zu verlieren, würde doppelt strafen und einen Weg löschen, den du wirklich gegangen bist. Strafen sind standardmäßig aus und bleiben deine Wahl.",
          ],
        ],
      };
    case "fr":
      return {
        stage: {
          hint: "Une bonne étape se termine par quelque chose de visible : « la sortie longue atteint 15 km », pas « m'entraîner plus ». Vise une à quatre semaines et trois à sept tâches.",
          placeholder: "ex. La sortie longue atteint 15 km",
          emptyStage: "Liste les trois à sept tâches qui, ensemble, produisent le résultat de cette étape. La progression les compte selon leur difficulté.",
        },
        help: {
          taskType: {
            title: "Unique, récurrente, série",
            body: "Unique : faite une fois, puis terminée. Récurrente : revient selon un rythme (chaque jour, en semaine, les jours choisis) ; la terminer crée la suivante, et elle ne fait jamais avancer un objectif. Série : une tâche que tu valides jusqu'à atteindre un nombre, comme « courir 20 fois » ; chaque validation rapporte un peu, la fin rapporte le reste.",
          },
          difficulty: {
            title: "Ce que veut dire la difficulté",
            body: `À quel point la tâche te résiste, pas à quel point elle est dure en général : appeler la clinique est ${D.trivial} pour l'un et ${D.hard} pour l'autre. Elle fixe les XP et jusqu'où la tâche fait avancer son étape. La plupart des tâches sont ${D.easy} ou ${D.medium} ; ${D.epic} est rare et souvent une étape déguisée.`,
          },
          escrow: {
            title: "Retenir les XP jusqu'à la fin de l'étape",
            body: "Activé, une tâche dans une étape verse une partie de ses XP quand tu la termines et retient le reste jusqu'à ce que toute l'étape soit finie. Cela récompense le fait de finir, pas seulement de commencer. Le désactiver verse tout ce qui est retenu.",
          },
          quests: {
            title: "Quêtes",
            body: "De petits objectifs pour la journée, renouvelés chaque matin au début de ta journée. Quand une barre est pleine, touche la quête pour récupérer ses XP et pièces bonus. Une quête non récupérée expire avec la journée.",
          },
          loadNorm: {
            title: "Charge quotidienne",
            body: `Le poids de tâches que contient une journée ordinaire, en points de difficulté (${D.trivial} ${w.trivial}, ${D.easy} ${w.easy}, ${D.medium} ${w.medium}, ${D.hard} ${w.hard}, ${D.epic} ${w.epic}). Le plan du jour s'y compare et les quêtes s'y adaptent. Augmente-la si tu en fais souvent plus, baisse-la pour une période plus légère.`,
          },
          bonusXp: {
            title: "Combien d'XP bonus",
            body: `Versé une fois, quand toute l'étape ou l'objectif est fini, en plus de ce que ses tâches ont rapporté. Une bonne valeur par défaut est environ un quart de tout ce qu'il contient : des tâches valant ${n(N.stageSum)} dans une étape, bonus ${n(N.stageBonus)} ; des étapes valant ${n(N.goalInside)} dans un objectif, bonus ${n(N.goalBonus)}. Monte plus haut pour ce qui compte beaucoup pour toi, 0 convient aussi. Réglages > Comment ça marche donne l'échelle complète.`,
          },
        },
        title: "Comment ça marche",
        intro:
          "morvanith transforme ce que tu attends de la vie en ce que tu fais aujourd'hui. Voici un système complet, du début à la fin, pour que tu voies la forme avant de construire le tien. Rien de tout ça n'est dans tes données - c'est une illustration.",
        show: {
          goalTitle: "Obtenir 7.5 à l'IELTS",
          sphere: "Apprentissage",
          deadline: "pour le 14 mars",
          planTitle: "Plan : six mois avant l'examen",
          habit: "Habitude : trente minutes d'anglais chaque jour",
          reward: `Récompense : un film en anglais sans sous-titres - ${n(N.filmCoins)} pièces`,
          caption:
            "Un objectif, un plan, trois étapes, des tâches sous chacune, une habitude qui nourrit l'objectif et une récompense où dépenser des pièces. Tu n'as pas besoin de tout. Une seule tâche sans objectif au-dessus est une façon légitime d'utiliser l'application.",
          stages: [
            ["Étape 1. Savoir où j'en suis", ["Passer un test blanc", "Le noter et écrire les points faibles"]],
            ["Étape 2. Combler les points faibles", ["Vingt exercices d'écriture", "Dix séances d'oral"]],
            ["Étape 3. Forme d'examen", ["Trois examens blancs complets chronométrés", "S'inscrire à l'examen"]],
          ],
        },
        hierarchy: [
          "La hiérarchie",
          [
            "Une sphère, un domaine de ta vie, contient des objectifs. Un objectif peut avoir un plan. Un plan se découpe en étapes. Une étape contient des tâches. Terminer une tâche fait monter l'étape, le plan et l'objectif au-dessus : la progression ne va jamais que vers le haut.",
            "Rien de tout ça n'est obligatoire. Une tâche peut vivre sans étape, sans objectif et sans sphère. La hiérarchie est là quand tu veux voir pourquoi tu fais quelque chose, pas comme une taxe à payer pour noter « appeler la clinique ».",
          ],
        ],
        difficulty: [
          "Difficulté et XP",
          [
            "La difficulté, c'est la résistance que la chose te coûte, pas sa difficulté objective. « Appeler la clinique » est trivial pour l'un et difficile pour l'autre. La même tâche change avec le temps : la première sortie est dure, la vingtième est facile. C'est juste, pas négligent.",
            "XP = 0 est un choix légitime. Certaines choses, tu ne veux pas en faire un jeu, et une tâche à zéro XP fait quand même avancer la progression au-dessus.",
          ],
          ["Difficulté", "XP", "Pièces"],
        ],
        xp: [
          "Combien d'XP donner",
          [
            "Les nombres n'ont de sens que les uns à côté des autres, alors garde une seule échelle : une tâche rapporte selon sa difficulté, et ce qui est au-dessus des tâches (une étape, un objectif) reçoit un bonus d'environ un quart de ce qu'il contient. Les formulaires proposent ces valeurs ; change-les quand une chose compte plus ou moins pour toi.",
            `Pour te faire une idée du rythme : le niveau 2 demande ${n(N.level2)} XP, et chaque niveau suivant demande ${n(N.levelGrowth)} de plus que le précédent (${n(l3)}, puis ${n(l4)}). Une journée ordinaire de trois ou quatre tâches fait 60 à 100 XP, donc le premier niveau arrive en une semaine environ et les suivants ralentissent.`,
          ],
          ["Quoi", "Combien, par exemple"],
          [
            [
              "Tâche",
              `De ${n(N.minXp)} à ${n(N.maxXp)}, selon la difficulté.`,
              `« S'inscrire à l'examen », ${D.trivial} : ${n(N.xp.trivial)}. « Passer un test blanc », ${D.medium} : ${n(N.xp.medium)}`,
            ],
            [
              "Série",
              `${n(N.streakCheckIn)} par validation, les XP de la tâche à la dernière.`,
              `« Courir ${n(N.streakRuns)} fois », ${D.hard} : ${n(N.streakRuns - 1)} x ${n(N.streakCheckIn)} + ${n(N.xp.hard)} = ${n(N.streakTotal)}`,
            ],
            ["Habitude", `De ${n(hu[0])} à ${n(hu[1])} par validation, ${n(N.habitXp)} par défaut.`, `« Lire 30 minutes » : ${n(N.habitXp)} par jour`],
            ["Bonus d'étape", `Environ ${N.bonusPercent} % de ses tâches.`, `Tâches ${n(s1)} + ${n(s2)} + ${n(s3)} = ${n(N.stageSum)}, bonus ${n(N.stageBonus)}`],
            ["Bonus d'objectif", `Environ ${N.bonusPercent} % de tout ce qu'il contient.`, `Des étapes valant ${n(N.goalInside)} au total, bonus ${n(N.goalBonus)}`],
            ["Quête", "Fixée par l'application.", `Quotidiennes ${n(dq[0])} à ${n(dq[1])}, hebdomadaires ${n(wq[0])} à ${n(wq[1])}`],
            ["Prix d'une récompense", `En pièces, 1 pièce pour ${n(N.xpPerCoin)} XP.`, `Une soirée film à ${n(N.filmCoins)} pièces, c'est environ quatre tâches ${D.medium}`],
          ],
        ],
        repeats: [
          "Quatre façons de répéter quelque chose",
          ["C'est ce qu'on confond le plus souvent, alors ça vaut trente secondes."],
          ["Type", "Ce que c'est", "Quand ça se termine"],
          [
            ["Tâche unique", "Une action", "Quand tu la termines"],
            ["Tâche récurrente", "Revient selon une règle, par exemple chaque lundi", "Jamais, mais chaque occurrence est sa propre tâche"],
            ["Série", "Demande N répétitions, par exemple vingt sorties", "Quand le nombre est atteint"],
            ["Habitude", "Une action quotidienne ou hebdomadaire sans fin, avec une série", "Jamais. C'est un rythme, pas une cible"],
          ],
        ],
        schedule: [
          "Planning et repos",
          [
            "Les tâches avec un créneau, les habitudes du jour et les blocs de repos arrivent dans le planning. Tout le reste attend dans le panneau non planifié jusqu'à ce que tu le places.",
            "Le repos est un travail planifié, pas une récompense du travail. Un bloc de repos est gratuit, rapporte ses propres XP et n'a jamais besoin d'être débloqué en finissant assez de tâches.",
          ],
        ],
        rewards: [
          "Récompenses, pièces et pénalités",
          [
            "Il y a deux monnaies, et elles n'ont pas le même rôle. Les XP sont l'histoire : elles décident de ton niveau et ne baissent jamais. Les pièces sont un solde : tu les gagnes avec les XP et tu les dépenses en récompenses.",
            "C'est aussi pourquoi les pénalités ne touchent que les pièces. Perdre un niveau pour une mauvaise semaine te punirait deux fois et effacerait un chemin que tu as vraiment parcouru. Les pénalités sont désactivées par défaut et restent ton choix.",
          ],
        ],
      };
    case "es":
      return {
        stage: {
          hint: "Una buena etapa termina en algo que se ve: «la tirada larga llega a 15 km», no «entrenar más». Apunta a entre una y cuatro semanas y de tres a siete tareas.",
          placeholder: "p. ej. La tirada larga llega a 15 km",
          emptyStage: "Enumera las tres a siete tareas que juntas producen el resultado de esta etapa. El progreso las cuenta por dificultad.",
        },
        help: {
          taskType: {
            title: "Única, recurrente, racha",
            body: "Única: se hace una vez y termina. Recurrente: vuelve con un ritmo (a diario, entre semana, los días que elijas); completarla crea la siguiente y nunca mueve una meta. Racha: una tarea que registras hasta llegar a un número, como «correr 20 veces»; cada registro paga un poco y el final paga el resto.",
          },
          difficulty: {
            title: "Qué significa la dificultad",
            body: `Cuánto se te resiste la tarea, no lo difícil que es en general: llamar a la clínica es ${D.trivial} para una persona y ${D.hard} para otra. Fija la XP y cuánto mueve la tarea su etapa. La mayoría de las tareas son ${D.easy} o ${D.medium}; ${D.epic} es rara y suele ser una etapa disfrazada.`,
          },
          escrow: {
            title: "Retener XP hasta cerrar la etapa",
            body: "Con esto activado, una tarea dentro de una etapa paga parte de su XP al completarla y retiene el resto hasta que toda la etapa esté hecha. Premia terminar, no solo empezar. Desactivarlo paga todo lo retenido.",
          },
          quests: {
            title: "Misiones",
            body: "Pequeños objetivos del día, renovados cada mañana al empezar tu día. Cuando una barra se llena, toca la misión para cobrar su XP y monedas extra. Una misión sin cobrar caduca con el día.",
          },
          loadNorm: {
            title: "Carga diaria",
            body: `Cuánto peso de tareas cabe en un día normal, en puntos de dificultad (${D.trivial} ${w.trivial}, ${D.easy} ${w.easy}, ${D.medium} ${w.medium}, ${D.hard} ${w.hard}, ${D.epic} ${w.epic}). El plan del día se compara con ella y las misiones se ajustan a ella. Súbela si sueles hacer más, bájala para una temporada más ligera.`,
          },
          bonusXp: {
            title: "Cuánta XP extra",
            body: `Se paga una vez, cuando toda la etapa o meta está hecha, además de lo que ganaron sus tareas. Un buen valor por defecto es cerca de un cuarto de todo lo que contiene: tareas por ${n(N.stageSum)} en una etapa, extra ${n(N.stageBonus)}; etapas por ${n(N.goalInside)} en una meta, extra ${n(N.goalBonus)}. Sube más para algo que te importa mucho; 0 también vale. Ajustes > Cómo funciona tiene la escala completa.`,
          },
        },
        title: "Cómo funciona",
        intro:
          "morvanith convierte lo que quieres de la vida en lo que haces hoy. Abajo hay un sistema ya construido, de principio a fin, para que veas la forma antes de construir el tuyo. Nada de esto está en tus datos: es una ilustración.",
        show: {
          goalTitle: "Aprobar el IELTS con 7.5",
          sphere: "Aprendizaje",
          deadline: "para el 14 mar",
          planTitle: "Plan: seis meses hasta el examen",
          habit: "Hábito: treinta minutos de inglés cada día",
          reward: `Recompensa: una película en inglés sin subtítulos - ${n(N.filmCoins)} monedas`,
          caption:
            "Una meta, un plan, tres etapas, tareas en cada una, un hábito que alimenta la meta y una recompensa en la que gastar monedas. No necesitas todo. Una sola tarea sin meta encima es una forma legítima de usar la aplicación.",
          stages: [
            ["Etapa 1. Saber dónde estoy", ["Hacer un examen de prueba", "Corregirlo y anotar los puntos débiles"]],
            ["Etapa 2. Cerrar los puntos débiles", ["Veinte ejercicios de escritura", "Diez sesiones de conversación"]],
            ["Etapa 3. Forma de examen", ["Tres exámenes de prueba completos con tiempo", "Reservar el examen"]],
          ],
        },
        hierarchy: [
          "La jerarquía",
          [
            "Una esfera, un área de tu vida, contiene metas. Una meta puede tener un plan. Un plan se divide en etapas. Una etapa contiene tareas. Completar una tarea sube la etapa, el plan y la meta que tiene encima, así que el progreso siempre fluye hacia arriba.",
            "Nada de esto es obligatorio. Una tarea puede vivir sin etapa, sin meta y sin esfera. La jerarquía está ahí cuando quieres ver por qué haces algo, no es un impuesto por apuntar «llamar a la clínica».",
          ],
        ],
        difficulty: [
          "Dificultad y XP",
          [
            "La dificultad es cuánta resistencia te cuesta algo, no lo difícil que es objetivamente. «Llamar a la clínica» es trivial para una persona y difícil para otra. La misma tarea cambia con el tiempo: la primera carrera es difícil, la vigésima es fácil. Eso es correcto, no descuidado.",
            "XP = 0 es una elección legítima. Hay cosas que no quieres convertir en juego, y una tarea sin XP sigue moviendo el progreso que tiene encima.",
          ],
          ["Dificultad", "XP", "Monedas"],
        ],
        xp: [
          "Cuánta XP dar",
          [
            "Los números solo significan algo uno junto a otro, así que mantén una sola escala: una tarea gana según su dificultad, y lo que está por encima de las tareas (una etapa, una meta) gana un extra de cerca de un cuarto de lo que contiene. Los formularios sugieren estos valores; cámbialos cuando algo te importe más o menos.",
            `Para hacerte una idea del ritmo: el nivel 2 pide ${n(N.level2)} XP, y cada nivel siguiente pide ${n(N.levelGrowth)} más que el anterior (${n(l3)}, luego ${n(l4)}). Un día normal de tres o cuatro tareas son de 60 a 100 XP, así que el primer nivel llega en una semana más o menos y los siguientes van más despacio.`,
          ],
          ["Qué", "Cuánto, por ejemplo"],
          [
            [
              "Tarea",
              `De ${n(N.minXp)} a ${n(N.maxXp)}, según la dificultad.`,
              `«Reservar el examen», ${D.trivial}: ${n(N.xp.trivial)}. «Hacer un examen de prueba», ${D.medium}: ${n(N.xp.medium)}`,
            ],
            [
              "Racha",
              `${n(N.streakCheckIn)} por registro, la XP de la tarea en el último.`,
              `«Correr ${n(N.streakRuns)} veces», ${D.hard}: ${n(N.streakRuns - 1)} x ${n(N.streakCheckIn)} + ${n(N.xp.hard)} = ${n(N.streakTotal)}`,
            ],
            ["Hábito", `De ${n(hu[0])} a ${n(hu[1])} por registro, ${n(N.habitXp)} por defecto.`, `«Leer 30 minutos»: ${n(N.habitXp)} al día`],
            ["Extra de etapa", `Cerca del ${N.bonusPercent} % de sus tareas.`, `Tareas ${n(s1)} + ${n(s2)} + ${n(s3)} = ${n(N.stageSum)}, extra ${n(N.stageBonus)}`],
            ["Extra de meta", `Cerca del ${N.bonusPercent} % de todo lo que contiene.`, `Etapas por ${n(N.goalInside)} en total, extra ${n(N.goalBonus)}`],
            ["Misión", "La fija la aplicación.", `Diarias de ${n(dq[0])} a ${n(dq[1])}, semanales de ${n(wq[0])} a ${n(wq[1])}`],
            [
              "Precio de una recompensa",
              `En monedas, 1 moneda por cada ${n(N.xpPerCoin)} XP.`,
              `Una noche de cine a ${n(N.filmCoins)} monedas son unas cuatro tareas de dificultad ${D.medium}`,
            ],
          ],
        ],
        repeats: [
          "Cuatro formas de repetir algo",
          ["Esto es lo que más se confunde, así que vale treinta segundos."],
          ["Tipo", "Qué es", "Cuándo termina"],
          [
            ["Tarea única", "Una acción", "Cuando la completas"],
            ["Tarea recurrente", "Vuelve según una regla, por ejemplo cada lunes", "Nunca, pero cada repetición es su propia tarea"],
            ["Racha", "Necesita N repeticiones, por ejemplo veinte carreras", "Cuando se alcanza el número"],
            ["Hábito", "Una acción diaria o semanal sin fin, con racha", "Nunca. Es un ritmo, no un objetivo"],
          ],
        ],
        schedule: [
          "Horario y descanso",
          [
            "Las tareas con hueco, los hábitos de hoy y los bloques de descanso van al horario. Todo lo demás espera en el panel sin planificar hasta que lo coloques.",
            "El descanso es trabajo planificado, no un premio por trabajar. Un bloque de descanso es gratis, da su propia XP y nunca hay que desbloquearlo terminando suficientes tareas.",
          ],
        ],
        rewards: [
          "Recompensas, monedas y penalizaciones",
          [
            "Hay dos monedas y hacen trabajos distintos. La XP es historia: decide tu nivel y nunca baja. Las monedas son un saldo: las ganas junto con la XP y las gastas en recompensas.",
            "Por eso las penalizaciones solo tocan las monedas. Perder un nivel por una mala semana te castigaría dos veces y borraría un camino que de verdad recorriste. Las penalizaciones están desactivadas por defecto y siguen siendo tu elección.",
          ],
        ],
      };
  }
}

function guideOf(l: Locale, w: Words): Guide {
  const n = (x: number) => num(x, l);
  const D = DIFFICULTY_LABELS[l];
  const section = (id: GuideSection["id"], [title, paragraphs]: [string, string[]], table?: GuideSection["table"]): GuideSection =>
    table ? { id, title, paragraphs, table } : { id, title, paragraphs };
  const [repTitle, repParas, repHead, repRows] = w.repeats;
  const [xpTitle, xpParas, xpHead, xpRows] = w.xp;
  const [dTitle, dParas, dHead] = w.difficulty;
  const stagePercents: readonly number[] = N.showcaseStages;
  return {
    title: w.title,
    intro: w.intro,
    showcase: {
      ...w.show,
      percent: Math.round(stagePercents.reduce((a, b) => a + b, 0) / stagePercents.length),
      stages: w.show.stages.map(([title, tasks], i) => ({
        title,
        percent: stagePercents[i],
        tasks: tasks.map((t, j) => ({ title: t, difficulty: SHOWCASE_TASKS[i][j], xp: N.xp[SHOWCASE_TASKS[i][j]] })),
      })),
    },
    sections: [
      section("hierarchy", w.hierarchy),
      section("difficulty", [dTitle, dParas], { head: dHead, rows: DIFFICULTY_LEVELS.map((d) => [D[d], n(N.xp[d]), n(N.coins[d])]) }),
      section("xp", [xpTitle, xpParas], { head: xpHead, rows: xpRows.map(([what, rule, example]) => [what, `${rule}\n${example}`]) }),
      section("repeats", [repTitle, repParas], { head: repHead, rows: repRows }),
      section("schedule", w.schedule),
      section("rewards", w.rewards),
    ],
  };
}

const built = Object.fromEntries(LOCALES.map((l) => [l, words(l)])) as Record<Locale, Words>;

export const STAGE_METHOD: Readonly<Record<Locale, StageMethod>> = Object.fromEntries(LOCALES.map((l) => [l, built[l].stage])) as Record<Locale, StageMethod>;
export const HELP: Readonly<Record<Locale, Readonly<Record<HelpId, HelpEntry>>>> = Object.fromEntries(LOCALES.map((l) => [l, built[l].help])) as Record<
  Locale,
  Record<HelpId, HelpEntry>
>;
export const GUIDE: Readonly<Record<Locale, Guide>> = Object.fromEntries(LOCALES.map((l) => [l, guideOf(l, built[l])])) as Record<Locale, Guide>;
