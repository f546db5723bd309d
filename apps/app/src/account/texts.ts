// The account screens' texts, one table per part, in the seven languages.
import type { Locale } from "@/lib/languages";

type Table<T> = Readonly<Record<Locale, T>>;

export interface AuthFormText {
  signInTab: string;
  signUpTab: string;
  email: string;
  emailPlaceholder: string;
  password: string;
  passwordPlaceholder: string;
  confirmPassword: string;
  showPassword: string;
  hidePassword: string;
  signInAction: string;
  signUpAction: string;
  emailRequired: string;
  emailInvalid: string;
  emailDisposable: string;
  emailUndeliverable: string;
  passwordShort: string;
  passwordsMismatch: string;
  checkEmail: string;
  forgotPassword: string;
  continueWithGoogle: string;
  passwordLong: string;
  serviceUnavailable: string;
  network: string;
  invalidCredentials: string;
  emailNotConfirmed: string;
  alreadyRegistered: string;
  weakPassword: string;
  rateLimited: string;
}

export const AUTH_FORM_TEXT: Table<AuthFormText> = {
  en: {
    signInTab: "Sign in",
    signUpTab: "Create account",
    email: "Email",
    emailPlaceholder: "you@example.com",
    password: "Password",
    passwordPlaceholder: "At least 6 characters",
    confirmPassword: "Repeat password",
    showPassword: "Show password",
    hidePassword: "Hide password",
    signInAction: "Sign in",
    signUpAction: "Create account",
    emailRequired: "Enter your email",
    emailInvalid: "Check the email address, it looks mistyped",
    emailDisposable: "Temporary mailboxes are not accepted, use your real email",
    emailUndeliverable: "This domain cannot receive email, check the address for a typo",
    passwordShort: "Password needs at least 6 characters",
    passwordsMismatch: "Passwords do not match",
    checkEmail: "Check your email to confirm the account before signing in",
    forgotPassword: "Forgot password?",
    continueWithGoogle: "Continue with Google",
    passwordLong: "Password can have at most 256 characters",
    serviceUnavailable: "The account service is not available right now. Try again in a few minutes.",
    network: "Cannot reach the server. Check your connection and try again.",
    invalidCredentials: "Wrong email or password",
    emailNotConfirmed: "Confirm your email first: open the link we sent you, then sign in",
    alreadyRegistered: "An account with this email already exists. Sign in instead",
    weakPassword: "This password is too weak. Choose a stronger one.",
    rateLimited: "Too many attempts. Wait a minute and try again.",
  },
  ru: {
    signInTab: "Вход",
    signUpTab: "Создать аккаунт",
    email: "Эл. почта",
    emailPlaceholder: "ivan@primer.ru",
    password: "Пароль",
    passwordPlaceholder: "Не меньше 6 символов",
    confirmPassword: "Повтори пароль",
    showPassword: "Показать пароль",
    hidePassword: "Скрыть пароль",
    signInAction: "Войти",
    signUpAction: "Создать аккаунт",
    emailRequired: "Введи свою почту",
    emailInvalid: "Проверь адрес почты, похоже, в нём опечатка",
    emailDisposable: "Временные ящики не подходят, укажи свою настоящую почту",
    emailUndeliverable: "Этот домен не принимает почту, проверь адрес на опечатки",
    passwordShort: "В пароле должно быть не меньше 6 символов",
    passwordsMismatch: "Пароли не совпадают",
    checkEmail: "Проверь почту и подтверди аккаунт, прежде чем входить",
    forgotPassword: "Забыл пароль?",
    continueWithGoogle: "Продолжить с Google",
    passwordLong: "Пароль может быть не длиннее 256 символов",
    serviceUnavailable: "Сервис аккаунтов сейчас недоступен. Попробуй через несколько минут.",
    network: "Нет связи с сервером. Проверь подключение и попробуй ещё раз.",
    invalidCredentials: "Неверная почта или пароль",
    emailNotConfirmed: "Сначала подтверди почту: открой ссылку из письма, затем войди",
    alreadyRegistered: "Аккаунт с этой почтой уже есть. Войди в него",
    weakPassword: "Этот пароль слишком слабый. Выбери понадёжнее.",
    rateLimited: "Слишком много попыток. Подожди минуту и попробуй снова.",
  },
  uk: {
    signInTab: "Вхід",
    signUpTab: "Створити акаунт",
    email: "Ел. пошта",
    emailPlaceholder: "olena@pryklad.ua",
    password: "Пароль",
    passwordPlaceholder: "Щонайменше 6 символів",
    confirmPassword: "Повтори пароль",
    showPassword: "Показати пароль",
    hidePassword: "Сховати пароль",
    signInAction: "Увійти",
    signUpAction: "Створити акаунт",
    emailRequired: "Введи свою пошту",
    emailInvalid: "Перевір адресу пошти, схоже, у ній помилка",
    emailDisposable: "Тимчасові скриньки не підходять, вкажи свою справжню пошту",
    emailUndeliverable: "Цей домен не приймає пошту, перевір адресу на помилки",
    passwordShort: "Пароль має містити щонайменше 6 символів",
    passwordsMismatch: "Паролі не збігаються",
    checkEmail: "Перевір пошту й підтвердь акаунт, перш ніж входити",
    forgotPassword: "Забув пароль?",
    continueWithGoogle: "Продовжити з Google",
    passwordLong: "Пароль може мати щонайбільше 256 символів",
    serviceUnavailable: "Сервіс акаунтів зараз недоступний. Спробуй за кілька хвилин.",
    network: "Немає зв'язку з сервером. Перевір підключення і спробуй ще раз.",
    invalidCredentials: "Неправильна пошта або пароль",
    emailNotConfirmed: "Спершу підтверди пошту: відкрий посилання з листа, потім увійди",
    alreadyRegistered: "Акаунт із цією поштою вже існує. Увійди в нього",
    weakPassword: "Цей пароль надто слабкий. Обери надійніший.",
    rateLimited: "Забагато спроб. Зачекай хвилину і спробуй знову.",
  },
  ro: {
    signInTab: "Conectare",
    signUpTab: "Creează cont",
    email: "E-mail",
    emailPlaceholder: "ana@exemplu.ro",
    password: "Parolă",
    passwordPlaceholder: "Cel puțin 6 caractere",
    confirmPassword: "Repetă parola",
    showPassword: "Arată parola",
    hidePassword: "Ascunde parola",
    signInAction: "Conectează-te",
    signUpAction: "Creează cont",
    emailRequired: "Introdu adresa de e-mail",
    emailInvalid: "Verifică adresa de e-mail, pare să conțină o greșeală",
    emailDisposable: "Căsuțele temporare nu sunt acceptate, folosește adresa ta reală",
    emailUndeliverable: "Acest domeniu nu poate primi e-mailuri, verifică adresa",
    passwordShort: "Parola trebuie să aibă cel puțin 6 caractere",
    passwordsMismatch: "Parolele nu se potrivesc",
    checkEmail: "Verifică-ți e-mailul și confirmă contul înainte să te conectezi",
    forgotPassword: "Ai uitat parola?",
    continueWithGoogle: "Continuă cu Google",
    passwordLong: "Parola poate avea cel mult 256 de caractere",
    serviceUnavailable: "Serviciul de conturi nu este disponibil acum. Încearcă din nou peste câteva minute.",
    network: "Serverul nu poate fi contactat. Verifică conexiunea și încearcă din nou.",
    invalidCredentials: "E-mail sau parolă greșită",
    emailNotConfirmed: "Confirmă întâi adresa de e-mail: deschide linkul trimis, apoi conectează-te",
    alreadyRegistered: "Există deja un cont cu acest e-mail. Conectează-te",
    weakPassword: "Parola este prea slabă. Alege una mai puternică.",
    rateLimited: "Prea multe încercări. Așteaptă un minut și încearcă din nou.",
  },
  de: {
    signInTab: "Anmelden",
    signUpTab: "Konto erstellen",
    email: "E-Mail",
    emailPlaceholder: "max@beispiel.de",
    password: "Passwort",
    passwordPlaceholder: "Mindestens 6 Zeichen",
    confirmPassword: "Passwort wiederholen",
    showPassword: "Passwort anzeigen",
    hidePassword: "Passwort verbergen",
    signInAction: "Anmelden",
    signUpAction: "Konto erstellen",
    emailRequired: "Gib deine E-Mail-Adresse ein",
    emailInvalid: "Prüf die E-Mail-Adresse, sie scheint einen Tippfehler zu enthalten",
    emailDisposable: "Wegwerf-Postfächer werden nicht angenommen, nutze deine echte E-Mail-Adresse",
    emailUndeliverable: "Diese Domain kann keine E-Mails empfangen, prüf die Adresse auf Tippfehler",
    passwordShort: "Das Passwort braucht mindestens 6 Zeichen",
    passwordsMismatch: "Die Passwörter stimmen nicht überein",
    checkEmail: "Bestätige das Konto über die E-Mail in deinem Postfach, bevor du dich anmeldest",
    forgotPassword: "Passwort vergessen?",
    continueWithGoogle: "Weiter mit Google",
    passwordLong: "Das Passwort darf höchstens 256 Zeichen haben",
    serviceUnavailable: "Der Kontodienst ist gerade nicht erreichbar. Versuch es in ein paar Minuten noch einmal.",
    network: "Der Server ist nicht erreichbar. Prüf deine Verbindung und versuch es noch einmal.",
    invalidCredentials: "E-Mail oder Passwort falsch",
    emailNotConfirmed: "Bestätige zuerst deine E-Mail: Öffne den zugeschickten Link und melde dich dann an",
    alreadyRegistered: "Ein Konto mit dieser E-Mail gibt es schon. Melde dich stattdessen an",
    weakPassword: "Dieses Passwort ist zu schwach. Wähle ein stärkeres.",
    rateLimited: "Zu viele Versuche. Warte eine Minute und versuch es noch einmal.",
  },
  fr: {
    signInTab: "Connexion",
    signUpTab: "Créer un compte",
    email: "E-mail",
    emailPlaceholder: "camille@exemple.fr",
    password: "Mot de passe",
    passwordPlaceholder: "Au moins 6 caractères",
    confirmPassword: "Répéter le mot de passe",
    showPassword: "Afficher le mot de passe",
    hidePassword: "Masquer le mot de passe",
    signInAction: "Se connecter",
    signUpAction: "Créer un compte",
    emailRequired: "Saisis ton adresse e-mail",
    emailInvalid: "Vérifie l'adresse e-mail, elle semble contenir une faute de frappe",
    emailDisposable: "Les adresses jetables ne sont pas acceptées, utilise ta vraie adresse",
    emailUndeliverable: "Ce domaine ne peut pas recevoir d'e-mails, vérifie l'adresse",
    passwordShort: "Le mot de passe doit contenir au moins 6 caractères",
    passwordsMismatch: "Les mots de passe ne correspondent pas",
    checkEmail: "Confirme ton compte depuis l'e-mail reçu avant de te connecter",
    forgotPassword: "Mot de passe oublié ?",
    continueWithGoogle: "Continuer avec Google",
    passwordLong: "Le mot de passe peut compter au plus 256 caractères",
    serviceUnavailable: "Le service de comptes n'est pas disponible pour le moment. Réessaie dans quelques minutes.",
    network: "Impossible de joindre le serveur. Vérifie ta connexion et réessaie.",
    invalidCredentials: "E-mail ou mot de passe incorrect",
    emailNotConfirmed: "Confirme d'abord ton e-mail : ouvre le lien envoyé, puis connecte-toi",
    alreadyRegistered: "Un compte existe déjà avec cet e-mail. Connecte-toi plutôt",
    weakPassword: "Ce mot de passe est trop faible. Choisis-en un plus solide.",
    rateLimited: "Trop de tentatives. Attends une minute et réessaie.",
  },
  es: {
    signInTab: "Iniciar sesión",
    signUpTab: "Crear cuenta",
    email: "Correo electrónico",
    emailPlaceholder: "lucia@ejemplo.es",
    password: "Contraseña",
    passwordPlaceholder: "Al menos 6 caracteres",
    confirmPassword: "Repite la contraseña",
    showPassword: "Mostrar contraseña",
    hidePassword: "Ocultar contraseña",
    signInAction: "Iniciar sesión",
    signUpAction: "Crear cuenta",
    emailRequired: "Escribe tu correo",
    emailInvalid: "Revisa la dirección de correo, parece tener una errata",
    emailDisposable: "No se aceptan buzones temporales, usa tu correo real",
    emailUndeliverable: "Este dominio no puede recibir correo, revisa la dirección",
    passwordShort: "La contraseña necesita al menos 6 caracteres",
    passwordsMismatch: "Las contraseñas no coinciden",
    checkEmail: "Revisa tu correo y confirma la cuenta antes de iniciar sesión",
    forgotPassword: "¿Olvidaste la contraseña?",
    continueWithGoogle: "Continuar con Google",
    passwordLong: "La contraseña puede tener como máximo 256 caracteres",
    serviceUnavailable: "El servicio de cuentas no está disponible ahora. Inténtalo de nuevo en unos minutos.",
    network: "No se puede contactar con el servidor. Revisa tu conexión e inténtalo de nuevo.",
    invalidCredentials: "Correo o contraseña incorrectos",
    emailNotConfirmed: "Primero confirma tu correo: abre el enlace que te enviamos y luego inicia sesión",
    alreadyRegistered: "Ya existe una cuenta con este correo. Inicia sesión",
    weakPassword: "Esta contraseña es demasiado débil. Elige una más segura.",
    rateLimited: "Demasiados intentos. Espera un minuto e inténtalo de nuevo.",
  },
};

export interface ResetFormText {
  title: string;
  emailBody: string;
  email: string;
  emailPlaceholder: string;
  sendCode: string;
  haveCode: string;
  backToSignIn: string;
  codeBody: (e: string) => string;
  code: string;
  codePlaceholder: string;
  newPassword: string;
  newPasswordPlaceholder: string;
  confirmPassword: string;
  showPassword: string;
  hidePassword: string;
  resetAction: string;
  resend: string;
  resendIn: (n: number) => string;
  resent: string;
  dataNote: string;
  devicesNote: string;
  emailRequired: string;
  /** The sign-in form's words for an address no mailbox could have. */
  emailInvalid: string;
  codeFormat: string;
  passwordShort: string;
  passwordsMismatch: string;
  invalidCode: string;
  rateLimited: (n: number | null) => string;
  network: string;
  /** The sign-in form's words for the service failing on its side. */
  serviceUnavailable: string;
  weakPassword: string;
  samePassword: string;
  signInFailed: string;
}

export const RESET_FORM_TEXT: Table<ResetFormText> = {
  en: {
    title: "Reset your password",
    emailBody: "Enter the email of your account. We will send a code that lets you set a new password.",
    email: "Email",
    emailPlaceholder: "you@example.com",
    sendCode: "Send code",
    haveCode: "I already have a code",
    backToSignIn: "Back to sign in",
    codeBody: (e) => `If an account exists for ${e}, we sent it a code. It can take a minute, so check spam too.`,
    code: "Code from the email",
    codePlaceholder: "8 digits",
    newPassword: "New password",
    newPasswordPlaceholder: "At least 6 characters",
    confirmPassword: "Repeat new password",
    showPassword: "Show password",
    hidePassword: "Hide password",
    resetAction: "Reset password",
    resend: "Send a new code",
    resendIn: (n) => `Send a new code in ${n} s`,
    resent: "A new code is on its way. Only the latest one works.",
    dataNote:
      "Your synced data does not depend on this password, so a reset does not touch it. With extra privacy on, it stays locked by your passphrase, which a password reset does not change: you will still need it on this device. Forgotten that too? You can reset the cloud copy later in Settings, under Sync, but that erases it.",
    devicesNote: "Other devices signed in to this account will be signed out and need the new password.",
    emailRequired: "Enter your email",
    emailInvalid: AUTH_FORM_TEXT.en.emailInvalid,
    codeFormat: "Enter the code from the email (digits only)",
    passwordShort: "Password needs at least 6 characters",
    passwordsMismatch: "Passwords do not match",
    invalidCode: "This code is wrong or has expired. Check it, or send a new one.",
    rateLimited: (n) => (n === null ? "Too many requests. Try again later." : `Too many requests. Try again in ${n} s.`),
    network: "Cannot reach the server. Check your connection and try again.",
    serviceUnavailable: AUTH_FORM_TEXT.en.serviceUnavailable,
    weakPassword: "This password is too weak. Choose a stronger one.",
    samePassword: "The new password must differ from the current one.",
    signInFailed: "Your password was changed, but signing in failed. Go back and sign in with the new password.",
  },
  ru: {
    title: "Сброс пароля",
    emailBody: "Введи почту своего аккаунта. Мы пришлём код, с которым можно задать новый пароль.",
    email: "Эл. почта",
    emailPlaceholder: "ivan@primer.ru",
    sendCode: "Отправить код",
    haveCode: "У меня уже есть код",
    backToSignIn: "Вернуться ко входу",
    codeBody: (e) => `Если аккаунт для ${e} существует, мы отправили на него код. Письмо может идти около минуты, загляни и в спам.`,
    code: "Код из письма",
    codePlaceholder: "8 цифр",
    newPassword: "Новый пароль",
    newPasswordPlaceholder: "Не меньше 6 символов",
    confirmPassword: "Повтори новый пароль",
    showPassword: "Показать пароль",
    hidePassword: "Скрыть пароль",
    resetAction: "Сбросить пароль",
    resend: "Отправить новый код",
    resendIn: (n) => `Новый код можно отправить через ${n} с`,
    resent: "Новый код уже в пути. Действует только последний.",
    dataNote:
      "Синхронизированные данные не зависят от этого пароля, и сброс их не затрагивает. Если включена дополнительная приватность, они по-прежнему заперты твоей парольной фразой, а сброс пароля её не меняет: на этом устройстве она всё равно понадобится. Забыл и её? Облачную копию можно сбросить позже в Настройках, в разделе «Синхронизация», но при этом она сотрётся.",
    devicesNote: "На других устройствах с этим аккаунтом произойдёт выход, там понадобится новый пароль.",
    emailRequired: "Введи свою почту",
    emailInvalid: AUTH_FORM_TEXT.ru.emailInvalid,
    codeFormat: "Введи код из письма (только цифры)",
    passwordShort: "В пароле должно быть не меньше 6 символов",
    passwordsMismatch: "Пароли не совпадают",
    invalidCode: "Код неверный или устарел. Проверь его или запроси новый.",
    rateLimited: (n) => (n === null ? "Слишком много запросов. Попробуй позже." : `Слишком много запросов. Попробуй через ${n} с.`),
    network: "Нет связи с сервером. Проверь подключение и попробуй ещё раз.",
    serviceUnavailable: AUTH_FORM_TEXT.ru.serviceUnavailable,
    weakPassword: "Пароль слишком простой. Выбери понадёжнее.",
    samePassword: "Новый пароль должен отличаться от текущего.",
    signInFailed: "Пароль изменён, но войти не удалось. Вернись назад и войди с новым паролем.",
  },
  uk: {
    title: "Скидання пароля",
    emailBody: "Введи пошту свого акаунта. Ми надішлемо код, з яким можна задати новий пароль.",
    email: "Ел. пошта",
    emailPlaceholder: "olena@pryklad.ua",
    sendCode: "Надіслати код",
    haveCode: "У мене вже є код",
    backToSignIn: "Повернутися до входу",
    codeBody: (e) => `Якщо акаунт для ${e} існує, ми надіслали на нього код. Лист може йти близько хвилини, зазирни й у спам.`,
    code: "Код із листа",
    codePlaceholder: "8 цифр",
    newPassword: "Новий пароль",
    newPasswordPlaceholder: "Щонайменше 6 символів",
    confirmPassword: "Повтори новий пароль",
    showPassword: "Показати пароль",
    hidePassword: "Сховати пароль",
    resetAction: "Скинути пароль",
    resend: "Надіслати новий код",
    resendIn: (n) => `Новий код можна надіслати через ${n} с`,
    resent: "Новий код уже в дорозі. Діє лише останній.",
    dataNote:
      "Синхронізовані дані не залежать від цього пароля, і скидання їх не зачіпає. Якщо ввімкнено додаткову приватність, вони й далі замкнені твоєю парольною фразою, а скидання пароля її не змінює: на цьому пристрої вона все одно знадобиться. Забув і її? Хмарну копію можна скинути пізніше в Налаштуваннях, у розділі «Синхронізація», але тоді її буде стерто.",
    devicesNote: "На інших пристроях із цим акаунтом відбудеться вихід, там знадобиться новий пароль.",
    emailRequired: "Введи свою пошту",
    emailInvalid: AUTH_FORM_TEXT.uk.emailInvalid,
    codeFormat: "Введи код із листа (лише цифри)",
    passwordShort: "Пароль має містити щонайменше 6 символів",
    passwordsMismatch: "Паролі не збігаються",
    invalidCode: "Код неправильний або застарів. Перевір його або надішли новий.",
    rateLimited: (n) => (n === null ? "Забагато запитів. Спробуй пізніше." : `Забагато запитів. Спробуй через ${n} с.`),
    network: "Немає зв'язку із сервером. Перевір підключення й спробуй ще раз.",
    serviceUnavailable: AUTH_FORM_TEXT.uk.serviceUnavailable,
    weakPassword: "Пароль надто простий. Обери надійніший.",
    samePassword: "Новий пароль має відрізнятися від поточного.",
    signInFailed: "Пароль змінено, але увійти не вдалося. Повернися й увійди з новим паролем.",
  },
  ro: {
    title: "Resetează parola",
    emailBody: "Introdu adresa de e-mail a contului. Îți trimitem un cod cu care poți seta o parolă nouă.",
    email: "E-mail",
    emailPlaceholder: "ana@exemplu.ro",
    sendCode: "Trimite codul",
    haveCode: "Am deja un cod",
    backToSignIn: "Înapoi la conectare",
    codeBody: (e) => `Dacă există un cont pentru ${e}, i-am trimis un cod. Poate dura un minut, verifică și dosarul spam.`,
    code: "Codul din e-mail",
    codePlaceholder: "8 cifre",
    newPassword: "Parola nouă",
    newPasswordPlaceholder: "Cel puțin 6 caractere",
    confirmPassword: "Repetă parola nouă",
    showPassword: "Arată parola",
    hidePassword: "Ascunde parola",
    resetAction: "Resetează parola",
    resend: "Trimite un cod nou",
    resendIn: (n) => `Poți trimite un cod nou în ${n} s`,
    resent: "Un cod nou este pe drum. Doar cel mai recent funcționează.",
    dataNote:
      "Datele sincronizate nu depind de această parolă, așa că resetarea nu le atinge. Cu confidențialitatea suplimentară pornită, ele rămân încuiate cu fraza ta de acces, pe care resetarea parolei nu o schimbă: vei avea nevoie de ea și pe acest dispozitiv. Ai uitat-o și pe ea? Poți reseta mai târziu copia din cloud în Setări, la Sincronizare, dar asta o șterge.",
    devicesNote: "Celelalte dispozitive conectate la acest cont vor fi deconectate și vor avea nevoie de parola nouă.",
    emailRequired: "Introdu adresa de e-mail",
    emailInvalid: AUTH_FORM_TEXT.ro.emailInvalid,
    codeFormat: "Introdu codul din e-mail (doar cifre)",
    passwordShort: "Parola trebuie să aibă cel puțin 6 caractere",
    passwordsMismatch: "Parolele nu se potrivesc",
    invalidCode: "Codul este greșit sau a expirat. Verifică-l sau trimite unul nou.",
    rateLimited: (n) => (n === null ? "Prea multe cereri. Încearcă mai târziu." : `Prea multe cereri. Încearcă din nou în ${n} s.`),
    network: "Serverul nu poate fi contactat. Verifică conexiunea și încearcă din nou.",
    serviceUnavailable: AUTH_FORM_TEXT.ro.serviceUnavailable,
    weakPassword: "Parola este prea slabă. Alege una mai puternică.",
    samePassword: "Parola nouă trebuie să difere de cea actuală.",
    signInFailed: "Parola a fost schimbată, dar conectarea a eșuat. Întoarce-te și conectează-te cu parola nouă.",
  },
  de: {
    title: "Passwort zurücksetzen",
    emailBody: "Gib die E-Mail-Adresse deines Kontos ein. Wir schicken dir einen Code, mit dem du ein neues Passwort festlegst.",
    email: "E-Mail",
    emailPlaceholder: "max@beispiel.de",
    sendCode: "Code senden",
    haveCode: "Ich habe schon einen Code",
    backToSignIn: "Zurück zur Anmeldung",
    codeBody: (e) => `Falls es ein Konto für ${e} gibt, haben wir ihm einen Code geschickt. Das kann eine Minute dauern, schau auch im Spam nach.`,
    code: "Code aus der E-Mail",
    codePlaceholder: "8 Ziffern",
    newPassword: "Neues Passwort",
    newPasswordPlaceholder: "Mindestens 6 Zeichen",
    confirmPassword: "Neues Passwort wiederholen",
    showPassword: "Passwort anzeigen",
    hidePassword: "Passwort verbergen",
    resetAction: "Passwort zurücksetzen",
    resend: "Neuen Code senden",
    resendIn: (n) => `Neuen Code senden in ${n} s`,
    resent: "Ein neuer Code ist unterwegs. Nur der neueste gilt.",
    dataNote:
      "Deine synchronisierten Daten hängen nicht von diesem Passwort ab, ein Zurücksetzen berührt sie nicht. Mit zusätzlicher Privatsphäre bleiben sie mit deiner Passphrase verschlossen, die ein neues Passwort nicht ändert: Auf diesem Gerät brauchst du sie weiterhin. Auch die vergessen? Du kannst die Cloud-Kopie später in den Einstellungen unter Synchronisierung zurücksetzen, dabei wird sie gelöscht.",
    devicesNote: "Andere Geräte mit diesem Konto werden abgemeldet und brauchen das neue Passwort.",
    emailRequired: "Gib deine E-Mail-Adresse ein",
    emailInvalid: AUTH_FORM_TEXT.de.emailInvalid,
    codeFormat: "Gib den Code aus der E-Mail ein (nur Ziffern)",
    passwordShort: "Das Passwort braucht mindestens 6 Zeichen",
    passwordsMismatch: "Die Passwörter stimmen nicht überein",
    invalidCode: "Dieser Code ist falsch oder abgelaufen. Prüf ihn oder fordere einen neuen an.",
    rateLimited: (n) => (n === null ? "Zu viele Anfragen. Versuch es später noch einmal." : `Zu viele Anfragen. Versuch es in ${n} s noch einmal.`),
    network: "Der Server ist nicht erreichbar. Prüf deine Verbindung und versuch es noch einmal.",
    serviceUnavailable: AUTH_FORM_TEXT.de.serviceUnavailable,
    weakPassword: "Dieses Passwort ist zu schwach. Wähl ein stärkeres.",
    samePassword: "Das neue Passwort muss sich vom bisherigen unterscheiden.",
    signInFailed: "Dein Passwort wurde geändert, aber die Anmeldung ist fehlgeschlagen. Geh zurück und melde dich mit dem neuen Passwort an.",
  },
  fr: {
    title: "Réinitialiser le mot de passe",
    emailBody: "Saisis l'adresse e-mail de ton compte. Nous t'enverrons un code pour choisir un nouveau mot de passe.",
    email: "E-mail",
    emailPlaceholder: "camille@exemple.fr",
    sendCode: "Envoyer le code",
    haveCode: "J'ai déjà un code",
    backToSignIn: "Retour à la connexion",
    codeBody: (e) => `Si un compte existe pour ${e}, nous lui avons envoyé un code. Cela peut prendre une minute, vérifie aussi les spams.`,
    code: "Code reçu par e-mail",
    codePlaceholder: "8 chiffres",
    newPassword: "Nouveau mot de passe",
    newPasswordPlaceholder: "Au moins 6 caractères",
    confirmPassword: "Répéter le nouveau mot de passe",
    showPassword: "Afficher le mot de passe",
    hidePassword: "Masquer le mot de passe",
    resetAction: "Réinitialiser",
    resend: "Envoyer un nouveau code",
    resendIn: (n) => `Nouveau code possible dans ${n} s`,
    resent: "Un nouveau code est en route. Seul le plus récent fonctionne.",
    dataNote:
      "Tes données synchronisées ne dépendent pas de ce mot de passe : une réinitialisation n'y touche pas. Avec la confidentialité renforcée, elles restent verrouillées par ta phrase secrète, que la réinitialisation ne change pas : il te la faudra encore sur cet appareil. Tu l'as oubliée aussi ? Tu pourras réinitialiser la copie dans le cloud dans Réglages, rubrique Synchronisation, mais elle sera effacée.",
    devicesNote: "Les autres appareils connectés à ce compte seront déconnectés et demanderont le nouveau mot de passe.",
    emailRequired: "Saisis ton adresse e-mail",
    emailInvalid: AUTH_FORM_TEXT.fr.emailInvalid,
    codeFormat: "Saisis le code reçu par e-mail (chiffres uniquement)",
    passwordShort: "Le mot de passe doit contenir au moins 6 caractères",
    passwordsMismatch: "Les mots de passe ne correspondent pas",
    invalidCode: "Ce code est incorrect ou a expiré. Vérifie-le ou demandes-en un nouveau.",
    rateLimited: (n) => (n === null ? "Trop de demandes. Réessaie plus tard." : `Trop de demandes. Réessaie dans ${n} s.`),
    network: "Impossible de joindre le serveur. Vérifie ta connexion et réessaie.",
    serviceUnavailable: AUTH_FORM_TEXT.fr.serviceUnavailable,
    weakPassword: "Ce mot de passe est trop faible. Choisis-en un plus solide.",
    samePassword: "Le nouveau mot de passe doit être différent de l'actuel.",
    signInFailed: "Ton mot de passe a été changé, mais la connexion a échoué. Reviens en arrière et connecte-toi avec le nouveau mot de passe.",
  },
  es: {
    title: "Restablecer la contraseña",
    emailBody: "Escribe el correo de tu cuenta. Te enviaremos un código para poner una contraseña nueva.",
    email: "Correo electrónico",
    emailPlaceholder: "lucia@ejemplo.es",
    sendCode: "Enviar código",
    haveCode: "Ya tengo un código",
    backToSignIn: "Volver a iniciar sesión",
    codeBody: (e) => `Si existe una cuenta para ${e}, le hemos enviado un código. Puede tardar un minuto; revisa también el spam.`,
    code: "Código del correo",
    codePlaceholder: "8 dígitos",
    newPassword: "Contraseña nueva",
    newPasswordPlaceholder: "Al menos 6 caracteres",
    confirmPassword: "Repite la contraseña nueva",
    showPassword: "Mostrar contraseña",
    hidePassword: "Ocultar contraseña",
    resetAction: "Restablecer contraseña",
    resend: "Enviar un código nuevo",
    resendIn: (n) => `Podrás enviar un código nuevo en ${n} s`,
    resent: "Un código nuevo va en camino. Solo sirve el último.",
    dataNote:
      "Tus datos sincronizados no dependen de esta contraseña, así que restablecerla no los toca. Con la privacidad adicional activada siguen cerrados con tu frase de acceso, que restablecer la contraseña no cambia: la seguirás necesitando en este dispositivo. ¿También la olvidaste? Más adelante puedes restablecer la copia en la nube en Ajustes, en Sincronización, pero eso la borra.",
    devicesNote: "Los demás dispositivos con esta cuenta cerrarán la sesión y pedirán la contraseña nueva.",
    emailRequired: "Escribe tu correo",
    emailInvalid: AUTH_FORM_TEXT.es.emailInvalid,
    codeFormat: "Escribe el código del correo (solo dígitos)",
    passwordShort: "La contraseña necesita al menos 6 caracteres",
    passwordsMismatch: "Las contraseñas no coinciden",
    invalidCode: "Este código es incorrecto o ha caducado. Revísalo o pide uno nuevo.",
    rateLimited: (n) => (n === null ? "Demasiadas solicitudes. Inténtalo más tarde." : `Demasiadas solicitudes. Inténtalo de nuevo en ${n} s.`),
    network: "No se puede contactar con el servidor. Revisa la conexión e inténtalo de nuevo.",
    serviceUnavailable: AUTH_FORM_TEXT.es.serviceUnavailable,
    weakPassword: "Esta contraseña es demasiado débil. Elige una más segura.",
    samePassword: "La contraseña nueva debe ser distinta de la actual.",
    signInFailed: "Tu contraseña se cambió, pero no se pudo iniciar sesión. Vuelve atrás e inicia sesión con la contraseña nueva.",
  },
};

export interface AccountScreenText {
  title: string;
  tagline: string;
  notConfigured: string;
  signOut: string;
  syncNow: string;
  synced: string;
  syncing: string;
  neverSynced: string;
  lastSynced: (relative: string) => string;
  e2eNote: string;
  accountDeleted: string;
  /** Changes still only on this device when signing out; null when they could not be counted. */
  unsyncedWarning: (n: number | null) => string;
  signOutAnyway: string;
  staySignedIn: string;
  tooLarge: (title: string) => string;
  refused: (title: string) => string;
  untitled: string;
}

export const ACCOUNT_TEXT: Table<AccountScreenText> = {
  en: {
    title: "Account",
    tagline: "Encrypted in transit and at rest · a passphrase makes it end-to-end",
    notConfigured: "Sync is not available in this version of the app.",
    signOut: "Sign out",
    syncNow: "Sync now",
    synced: "Synced",
    syncing: "Syncing...",
    neverSynced: "Not synced yet",
    lastSynced: (r) => `Last synced ${r}`,
    e2eNote: "One account for every device. With a passphrase, only your devices can unlock your data.",
    accountDeleted: "This account no longer exists, so this device was signed out. Your planner stays here.",
    unsyncedWarning: (n) =>
      n === null
        ? "Some changes may not have reached the cloud yet. If you sign out now, they stay on this device only."
        : `Changes not yet in the cloud: ${n}. If you sign out now, they stay on this device only.`,
    signOutAnyway: "Sign out anyway",
    staySignedIn: "Stay signed in",
    tooLarge: (title) => `“${title}” is too large to sync`,
    refused: (title) => `“${title}” could not be synced`,
    untitled: "An item",
  },
  ru: {
    title: "Аккаунт",
    tagline: "Шифруется при передаче и хранении · с парольной фразой — сквозное шифрование",
    notConfigured: "Синхронизация недоступна в этой версии приложения.",
    signOut: "Выйти",
    syncNow: "Синхронизировать",
    synced: "Готово",
    syncing: "Синхронизация...",
    neverSynced: "Ещё не синхронизировано",
    lastSynced: (r) => `Синхронизировано ${r}`,
    e2eNote: "Один аккаунт для всех устройств. С парольной фразой открыть твои данные смогут только твои устройства.",
    accountDeleted: "Этого аккаунта больше нет, поэтому устройство вышло из него. Твой планировщик остался здесь.",
    unsyncedWarning: (n) =>
      n === null
        ? "Возможно, часть изменений ещё не попала в облако. Если выйти сейчас, они останутся только на этом устройстве."
        : `Изменений ещё не в облаке: ${n}. Если выйти сейчас, они останутся только на этом устройстве.`,
    signOutAnyway: "Всё равно выйти",
    staySignedIn: "Остаться",
    tooLarge: (title) => `«${title}» слишком велико для синхронизации`,
    refused: (title) => `«${title}» не удалось синхронизировать`,
    untitled: "Запись",
  },
  uk: {
    title: "Акаунт",
    tagline: "Шифрується під час передавання й зберігання · з парольною фразою — наскрізне шифрування",
    notConfigured: "Синхронізація недоступна в цій версії застосунку.",
    signOut: "Вийти",
    syncNow: "Синхронізувати",
    synced: "Готово",
    syncing: "Синхронізація...",
    neverSynced: "Ще не синхронізовано",
    lastSynced: (r) => `Синхронізовано ${r}`,
    e2eNote: "Один акаунт для всіх пристроїв. З парольною фразою відкрити твої дані зможуть лише твої пристрої.",
    accountDeleted: "Цього акаунта більше немає, тому пристрій вийшов із нього. Твій планувальник лишився тут.",
    unsyncedWarning: (n) =>
      n === null
        ? "Можливо, частина змін ще не потрапила в хмару. Якщо вийти зараз, вони лишаться тільки на цьому пристрої."
        : `Змін ще не в хмарі: ${n}. Якщо вийти зараз, вони лишаться тільки на цьому пристрої.`,
    signOutAnyway: "Однаково вийти",
    staySignedIn: "Лишитися",
    tooLarge: (title) => `«${title}» завелике для синхронізації`,
    refused: (title) => `«${title}» не вдалося синхронізувати`,
    untitled: "Запис",
  },
  ro: {
    title: "Cont",
    tagline: "Criptat la transfer și la stocare · o frază de acces îl face criptat cap la cap",
    notConfigured: "Sincronizarea nu este disponibilă în această versiune a aplicației.",
    signOut: "Deconectează-te",
    syncNow: "Sincronizează acum",
    synced: "Sincronizat",
    syncing: "Se sincronizează...",
    neverSynced: "Încă nesincronizat",
    lastSynced: (r) => `Sincronizat ${r}`,
    e2eNote: "Un singur cont pentru toate dispozitivele. Cu o frază de acces, doar dispozitivele tale îți pot debloca datele.",
    accountDeleted: "Acest cont nu mai există, așa că dispozitivul a fost deconectat. Planificatorul tău rămâne aici.",
    unsyncedWarning: (n) =>
      n === null
        ? "Unele modificări poate nu au ajuns încă în cloud. Dacă te deconectezi acum, rămân doar pe acest dispozitiv."
        : `Modificări care nu sunt încă în cloud: ${n}. Dacă te deconectezi acum, rămân doar pe acest dispozitiv.`,
    signOutAnyway: "Deconectează-te oricum",
    staySignedIn: "Rămâi conectat",
    tooLarge: (title) => `„${title}” este prea mare pentru sincronizare`,
    refused: (title) => `„${title}” nu a putut fi sincronizat`,
    untitled: "Un element",
  },
  de: {
    title: "Konto",
    tagline: "Verschlüsselt bei Übertragung und Speicherung · mit Passphrase Ende-zu-Ende",
    notConfigured: "Synchronisierung ist in dieser Version der App nicht verfügbar.",
    signOut: "Abmelden",
    syncNow: "Jetzt synchronisieren",
    synced: "Synchronisiert",
    syncing: "Wird synchronisiert...",
    neverSynced: "Noch nicht synchronisiert",
    lastSynced: (r) => `Zuletzt synchronisiert ${r}`,
    e2eNote: "Ein Konto für alle Geräte. Mit einer Passphrase können nur deine Geräte deine Daten entsperren.",
    accountDeleted: "Dieses Konto gibt es nicht mehr, daher wurde dieses Gerät abgemeldet. Dein Planer bleibt hier.",
    unsyncedWarning: (n) =>
      n === null
        ? "Manche Änderungen sind vielleicht noch nicht in der Cloud. Wenn du dich jetzt abmeldest, bleiben sie nur auf diesem Gerät."
        : `Änderungen, die noch nicht in der Cloud sind: ${n}. Wenn du dich jetzt abmeldest, bleiben sie nur auf diesem Gerät.`,
    signOutAnyway: "Trotzdem abmelden",
    staySignedIn: "Angemeldet bleiben",
    tooLarge: (title) => `„${title}“ ist zu groß zum Synchronisieren`,
    refused: (title) => `„${title}“ konnte nicht synchronisiert werden`,
    untitled: "Ein Eintrag",
  },
  fr: {
    title: "Compte",
    tagline: "Chiffré en transit et au repos · une phrase secrète le rend de bout en bout",
    notConfigured: "La synchronisation n'est pas disponible dans cette version de l'app.",
    signOut: "Se déconnecter",
    syncNow: "Synchroniser",
    synced: "Synchronisé",
    syncing: "Synchronisation...",
    neverSynced: "Pas encore synchronisé",
    lastSynced: (r) => `Dernière synchro ${r}`,
    e2eNote: "Un seul compte pour tous tes appareils. Avec une phrase secrète, seuls tes appareils peuvent déverrouiller tes données.",
    accountDeleted: "Ce compte n'existe plus, cet appareil a donc été déconnecté. Ton planning reste ici.",
    unsyncedWarning: (n) =>
      n === null
        ? "Certaines modifications ne sont peut-être pas encore dans le cloud. Si tu te déconnectes maintenant, elles restent seulement sur cet appareil."
        : `Modifications pas encore dans le cloud : ${n}. Si tu te déconnectes maintenant, elles restent seulement sur cet appareil.`,
    signOutAnyway: "Se déconnecter quand même",
    staySignedIn: "Rester connecté",
    tooLarge: (title) => `« ${title} » est trop volumineux pour être synchronisé`,
    refused: (title) => `« ${title} » n'a pas pu être synchronisé`,
    untitled: "Un élément",
  },
  es: {
    title: "Cuenta",
    tagline: "Cifrado en tránsito y en reposo · una frase de acceso lo hace de extremo a extremo",
    notConfigured: "La sincronización no está disponible en esta versión de la app.",
    signOut: "Cerrar sesión",
    syncNow: "Sincronizar ahora",
    synced: "Sincronizado",
    syncing: "Sincronizando...",
    neverSynced: "Aún sin sincronizar",
    lastSynced: (r) => `Última sincronización ${r}`,
    e2eNote: "Una cuenta para todos tus dispositivos. Con una frase de acceso, solo tus dispositivos pueden desbloquear tus datos.",
    accountDeleted: "Esta cuenta ya no existe, así que este dispositivo cerró la sesión. Tu planificador sigue aquí.",
    unsyncedWarning: (n) =>
      n === null
        ? "Puede que algunos cambios aún no estén en la nube. Si cierras sesión ahora, solo quedarán en este dispositivo."
        : `Cambios que aún no están en la nube: ${n}. Si cierras sesión ahora, solo quedarán en este dispositivo.`,
    signOutAnyway: "Cerrar sesión igualmente",
    staySignedIn: "Seguir conectado",
    tooLarge: (title) => `«${title}» es demasiado grande para sincronizarse`,
    refused: (title) => `No se pudo sincronizar «${title}»`,
    untitled: "Un elemento",
  },
};

export interface DeletePageText {
  title: string;
  intro: string;
  removedHeading: string;
  removed: readonly [string, string, string, string];
  kept: string;
  howHeading: string;
  deleteButton: string;
  signIn: string;
  orEmail: string;
  emailSubject: string;
  deleted: string;
}

export const DELETE_PAGE_TEXT: Table<DeletePageText> = {
  en: {
    title: "Delete your account",
    intro: "morvanith is a life tracker. You can delete your morvanith account here, without installing the app.",
    removedHeading: "What gets deleted",
    removed: [
      "Your account, including its sign-in email and password.",
      "All data synced to the cloud, for every device.",
      "Push notification tokens registered for your account.",
      "Your Google Calendar connection, part of your synced data. The app also asks Google to end morvanith's access.",
    ],
    kept: "Data stored on your devices stays there until you delete the app or use Reset data in Settings. Reports you sent about agent answers stay with us, no longer linked to your account; email us and we will delete them.",
    howHeading: "How to delete it",
    deleteButton: "Delete account",
    signIn: "Sign in to delete",
    orEmail: "Or email us from the address on your account:",
    emailSubject: "Account deletion request",
    deleted: "Your account is deleted.",
  },
  ru: {
    title: "Удаление аккаунта",
    intro: "morvanith — трекер жизни. Здесь можно удалить аккаунт morvanith, не устанавливая приложение.",
    removedHeading: "Что удаляется",
    removed: [
      "Твой аккаунт вместе с почтой и паролем для входа.",
      "Все данные, синхронизированные в облако, со всех устройств.",
      "Токены push-уведомлений, зарегистрированные для твоего аккаунта.",
      "Подключение Google Календаря, часть синхронизированных данных. Приложение также попросит Google закрыть доступ morvanith.",
    ],
    kept: "Данные на твоих устройствах остаются там, пока ты не удалишь приложение или не воспользуешься «Сбросом данных» в Настройках. Отправленные тобой отзывы об ответах агента остаются у нас, но больше не связаны с аккаунтом; напиши нам, и мы их удалим.",
    howHeading: "Как удалить",
    deleteButton: "Удалить аккаунт",
    signIn: "Войти, чтобы удалить",
    orEmail: "Или напиши нам с адреса, привязанного к аккаунту:",
    emailSubject: "Запрос на удаление аккаунта",
    deleted: "Твой аккаунт удалён.",
  },
  uk: {
    title: "Видалення акаунта",
    intro: "morvanith — трекер життя. Тут можна видалити акаунт morvanith, не встановлюючи застосунок.",
    removedHeading: "Що видаляється",
    removed: [
      "Твій акаунт разом із поштою й паролем для входу.",
      "Усі дані, синхронізовані в хмару, з усіх пристроїв.",
      "Токени push-сповіщень, зареєстровані для твого акаунта.",
      "Підключення Google Календаря, частина синхронізованих даних. Застосунок також попросить Google закрити доступ morvanith.",
    ],
    kept: "Дані на твоїх пристроях залишаються там, доки ти не видалиш застосунок або не скористаєшся «Скиданням даних» у Налаштуваннях. Надіслані тобою відгуки про відповіді агента залишаються в нас, але більше не пов'язані з акаунтом; напиши нам, і ми їх видалимо.",
    howHeading: "Як видалити",
    deleteButton: "Видалити акаунт",
    signIn: "Увійти, щоб видалити",
    orEmail: "Або напиши нам з адреси, прив'язаної до акаунта:",
    emailSubject: "Запит на видалення акаунта",
    deleted: "Твій акаунт видалено.",
  },
  ro: {
    title: "Șterge-ți contul",
    intro: "morvanith este un jurnal al vieții. Îți poți șterge aici contul morvanith, fără să instalezi aplicația.",
    removedHeading: "Ce se șterge",
    removed: [
      "Contul tău, inclusiv adresa de e-mail și parola de conectare.",
      "Toate datele sincronizate în cloud, de pe toate dispozitivele.",
      "Tokenurile de notificări push înregistrate pentru contul tău.",
      "Conexiunea cu Google Calendar, parte din datele sincronizate. Aplicația îi cere și lui Google să încheie accesul morvanith.",
    ],
    kept: "Datele de pe dispozitivele tale rămân acolo până ștergi aplicația sau folosești Resetează datele din Setări. Rapoartele trimise despre răspunsurile agentului rămân la noi, fără legătură cu contul tău; scrie-ne și le ștergem.",
    howHeading: "Cum îl ștergi",
    deleteButton: "Șterge contul",
    signIn: "Conectează-te ca să-l ștergi",
    orEmail: "Sau scrie-ne de pe adresa contului:",
    emailSubject: "Cerere de ștergere a contului",
    deleted: "Contul tău a fost șters.",
  },
  de: {
    title: "Konto löschen",
    intro: "morvanith ist ein Lebens-Tracker. Hier kannst du dein morvanith-Konto löschen, ohne die App zu installieren.",
    removedHeading: "Was gelöscht wird",
    removed: [
      "Dein Konto samt Anmelde-E-Mail und Passwort.",
      "Alle in die Cloud synchronisierten Daten, für jedes Gerät.",
      "Für dein Konto registrierte Push-Benachrichtigungs-Tokens.",
      "Deine Google-Kalender-Verbindung, Teil deiner synchronisierten Daten. Die App bittet Google außerdem, den Zugriff von morvanith zu beenden.",
    ],
    kept: "Daten auf deinen Geräten bleiben dort, bis du die App löschst oder in den Einstellungen „Daten zurücksetzen“ nutzt. Berichte, die du zu Antworten des Agenten geschickt hast, bleiben bei uns, nicht mehr mit deinem Konto verknüpft; schreib uns, dann löschen wir sie.",
    howHeading: "So löschst du es",
    deleteButton: "Konto löschen",
    signIn: "Zum Löschen anmelden",
    orEmail: "Oder schreib uns von der Adresse deines Kontos:",
    emailSubject: "Antrag auf Kontolöschung",
    deleted: "Dein Konto ist gelöscht.",
  },
  fr: {
    title: "Supprimer ton compte",
    intro: "morvanith est un suivi de vie. Tu peux supprimer ici ton compte morvanith, sans installer l'app.",
    removedHeading: "Ce qui est supprimé",
    removed: [
      "Ton compte, avec son adresse e-mail et son mot de passe de connexion.",
      "Toutes les données synchronisées dans le cloud, pour chaque appareil.",
      "Les jetons de notifications push enregistrés pour ton compte.",
      "Ta connexion Google Agenda, qui fait partie de tes données synchronisées. L'app demande aussi à Google de retirer l'accès de morvanith.",
    ],
    kept: "Les données stockées sur tes appareils y restent jusqu'à ce que tu supprimes l'app ou utilises Réinitialiser les données dans Réglages. Les signalements envoyés sur les réponses de l'agent restent chez nous, sans lien avec ton compte ; écris-nous et nous les supprimerons.",
    howHeading: "Comment le supprimer",
    deleteButton: "Supprimer le compte",
    signIn: "Se connecter pour supprimer",
    orEmail: "Ou écris-nous depuis l'adresse de ton compte :",
    emailSubject: "Demande de suppression de compte",
    deleted: "Ton compte est supprimé.",
  },
  es: {
    title: "Eliminar tu cuenta",
    intro: "morvanith es un registro de vida. Aquí puedes eliminar tu cuenta de morvanith sin instalar la app.",
    removedHeading: "Qué se elimina",
    removed: [
      "Tu cuenta, con su correo y contraseña de acceso.",
      "Todos los datos sincronizados en la nube, de todos los dispositivos.",
      "Los tokens de notificaciones push registrados para tu cuenta.",
      "Tu conexión con Google Calendar, parte de tus datos sincronizados. La app también pide a Google que retire el acceso de morvanith.",
    ],
    kept: "Los datos guardados en tus dispositivos se quedan allí hasta que borres la app o uses Restablecer datos en Ajustes. Los informes que enviaste sobre respuestas del agente se quedan con nosotros, ya sin vínculo con tu cuenta; escríbenos y los borraremos.",
    howHeading: "Cómo eliminarla",
    deleteButton: "Eliminar cuenta",
    signIn: "Inicia sesión para eliminarla",
    orEmail: "O escríbenos desde el correo de tu cuenta:",
    emailSubject: "Solicitud de eliminación de cuenta",
    deleted: "Tu cuenta está eliminada.",
  },
};

export interface DeleteDialogText {
  title: string;
  deleted: string;
  kept: string;
  wrongPassword: string;
  wrongCode: string;
  gone: string;
  failed: string;
  cancel: string;
  signOut: string;
  submit: string;
  busy: string;
}

export const DELETE_DIALOG_TEXT: Table<DeleteDialogText> = {
  en: {
    title: "Delete your account?",
    deleted:
      "This permanently deletes your account and all the data synced to the server, for every device. It cannot be undone. If Google Calendar is connected, morvanith's access to it is revoked.",
    kept: "Data already on your devices stays there. You can keep using the app without an account, or erase it with Reset data in Settings. Reports you sent about agent answers stay with us, no longer linked to your account.",
    wrongPassword: "Wrong password",
    wrongCode: "This code is wrong or has expired. Send a new one.",
    gone: "The account may already be deleted. Sign out to finish.",
    failed: "Could not delete the account. Check your connection and try again.",
    cancel: "Cancel",
    signOut: "Sign out",
    submit: "Delete account",
    busy: "Deleting...",
  },
  ru: {
    title: "Удалить аккаунт?",
    deleted:
      "Аккаунт и все данные, синхронизированные на сервер, будут удалены навсегда для всех устройств. Это нельзя отменить. Если подключён Google Календарь, доступ morvanith к нему будет отозван.",
    kept: "Данные на твоих устройствах останутся. Можно пользоваться приложением без аккаунта или стереть их через «Сброс данных» в Настройках. Отзывы об ответах агента остаются у нас, но больше не связаны с аккаунтом.",
    wrongPassword: "Неверный пароль",
    wrongCode: "Код неверный или устарел. Запроси новый.",
    gone: "Возможно, аккаунт уже удалён. Выйди, чтобы завершить.",
    failed: "Не удалось удалить аккаунт. Проверь подключение и попробуй ещё раз.",
    cancel: "Отмена",
    signOut: "Выйти",
    submit: "Удалить аккаунт",
    busy: "Удаление...",
  },
  uk: {
    title: "Видалити акаунт?",
    deleted:
      "Акаунт і всі дані, синхронізовані на сервер, буде видалено назавжди для всіх пристроїв. Цього не можна скасувати. Якщо підключено Google Календар, доступ morvanith до нього буде відкликано.",
    kept: "Дані на твоїх пристроях залишаться. Можна користуватися застосунком без акаунта або стерти їх через «Скидання даних» у Налаштуваннях. Відгуки про відповіді агента залишаються в нас, але більше не пов'язані з акаунтом.",
    wrongPassword: "Неправильний пароль",
    wrongCode: "Код неправильний або застарів. Надішли новий.",
    gone: "Можливо, акаунт уже видалено. Вийди, щоб завершити.",
    failed: "Не вдалося видалити акаунт. Перевір підключення й спробуй ще раз.",
    cancel: "Скасувати",
    signOut: "Вийти",
    submit: "Видалити акаунт",
    busy: "Видалення...",
  },
  ro: {
    title: "Ștergi contul?",
    deleted:
      "Se șterg definitiv contul și toate datele sincronizate pe server, pentru toate dispozitivele. Acțiunea nu poate fi anulată. Dacă Google Calendar este conectat, accesul morvanith la el este revocat.",
    kept: "Datele aflate deja pe dispozitivele tale rămân acolo. Poți folosi aplicația în continuare fără cont sau le poți șterge cu Resetează datele din Setări. Rapoartele trimise despre răspunsurile agentului rămân la noi, fără legătură cu contul tău.",
    wrongPassword: "Parolă greșită",
    wrongCode: "Codul este greșit sau a expirat. Trimite unul nou.",
    gone: "Contul poate fi deja șters. Deconectează-te ca să termini.",
    failed: "Contul nu a putut fi șters. Verifică conexiunea și încearcă din nou.",
    cancel: "Anulează",
    signOut: "Deconectează-te",
    submit: "Șterge contul",
    busy: "Se șterge...",
  },
  de: {
    title: "Konto löschen?",
    deleted:
      "Dein Konto und alle auf den Server synchronisierten Daten werden für jedes Gerät endgültig gelöscht. Das lässt sich nicht rückgängig machen. Ist Google Kalender verbunden, wird der Zugriff von morvanith darauf widerrufen.",
    kept: "Daten auf deinen Geräten bleiben dort. Du kannst die App ohne Konto weiter nutzen oder sie mit „Daten zurücksetzen“ in den Einstellungen löschen. Berichte zu Antworten des Agenten bleiben bei uns, nicht mehr mit deinem Konto verknüpft.",
    wrongPassword: "Falsches Passwort",
    wrongCode: "Dieser Code ist falsch oder abgelaufen. Fordere einen neuen an.",
    gone: "Das Konto ist vielleicht schon gelöscht. Melde dich ab, um abzuschließen.",
    failed: "Das Konto konnte nicht gelöscht werden. Prüf deine Verbindung und versuch es noch einmal.",
    cancel: "Abbrechen",
    signOut: "Abmelden",
    submit: "Konto löschen",
    busy: "Wird gelöscht...",
  },
  fr: {
    title: "Supprimer ton compte ?",
    deleted:
      "Ton compte et toutes les données synchronisées sur le serveur seront supprimés définitivement, pour chaque appareil. C'est irréversible. Si Google Agenda est connecté, l'accès de morvanith est révoqué.",
    kept: "Les données déjà sur tes appareils y restent. Tu peux continuer à utiliser l'app sans compte, ou les effacer avec Réinitialiser les données dans Réglages. Les signalements sur les réponses de l'agent restent chez nous, sans lien avec ton compte.",
    wrongPassword: "Mot de passe incorrect",
    wrongCode: "Ce code est incorrect ou a expiré. Demandes-en un nouveau.",
    gone: "Le compte est peut-être déjà supprimé. Déconnecte-toi pour terminer.",
    failed: "Impossible de supprimer le compte. Vérifie ta connexion et réessaie.",
    cancel: "Annuler",
    signOut: "Se déconnecter",
    submit: "Supprimer le compte",
    busy: "Suppression...",
  },
  es: {
    title: "¿Eliminar tu cuenta?",
    deleted:
      "Se eliminarán para siempre tu cuenta y todos los datos sincronizados en el servidor, de todos los dispositivos. No se puede deshacer. Si Google Calendar está conectado, se revoca el acceso de morvanith.",
    kept: "Los datos que ya están en tus dispositivos se quedan allí. Puedes seguir usando la app sin cuenta o borrarlos con Restablecer datos en Ajustes. Los informes sobre respuestas del agente se quedan con nosotros, ya sin vínculo con tu cuenta.",
    wrongPassword: "Contraseña incorrecta",
    wrongCode: "Este código es incorrecto o ha caducado. Pide uno nuevo.",
    gone: "Puede que la cuenta ya esté eliminada. Cierra sesión para terminar.",
    failed: "No se pudo eliminar la cuenta. Revisa la conexión e inténtalo de nuevo.",
    cancel: "Cancelar",
    signOut: "Cerrar sesión",
    submit: "Eliminar cuenta",
    busy: "Eliminando...",
  },
};

export interface ReauthText {
  password: string;
  code: string;
  codePlaceholder: string;
  codeHint: (e: string) => string;
  codeSent: (e: string) => string;
  sendCode: string;
  resend: string;
  useCode: string;
  usePassword: string;
  rateLimited: (n: number | null) => string;
  network: string;
  sendFailed: string;
}

export const REAUTH_TEXT: Table<ReauthText> = {
  en: {
    password: "Account password",
    code: "Code from the email",
    codePlaceholder: "8 digits",
    codeHint: (e) => `To confirm, we will email a one-time code to ${e}.`,
    codeSent: (e) => `We sent a code to ${e}. It can take a minute, so check spam too.`,
    sendCode: "Email me a code",
    resend: "Send a new code",
    useCode: "Email me a code instead",
    usePassword: "Use my password instead",
    rateLimited: (n) => (n === null ? "Too many requests. Try again later." : `Too many requests. Try again in ${n} s.`),
    network: "Cannot reach the server. Check your connection and try again.",
    sendFailed: "Could not send the code. Try again.",
  },
  ru: {
    password: "Пароль аккаунта",
    code: "Код из письма",
    codePlaceholder: "8 цифр",
    codeHint: (e) => `Для подтверждения мы отправим одноразовый код на ${e}.`,
    codeSent: (e) => `Мы отправили код на ${e}. Письмо может идти около минуты, загляни и в спам.`,
    sendCode: "Прислать код",
    resend: "Отправить новый код",
    useCode: "Лучше прислать код",
    usePassword: "Лучше ввести пароль",
    rateLimited: (n) => (n === null ? "Слишком много запросов. Попробуй позже." : `Слишком много запросов. Попробуй через ${n} с.`),
    network: "Нет связи с сервером. Проверь подключение и попробуй ещё раз.",
    sendFailed: "Не удалось отправить код. Попробуй ещё раз.",
  },
  uk: {
    password: "Пароль акаунта",
    code: "Код із листа",
    codePlaceholder: "8 цифр",
    codeHint: (e) => `Для підтвердження ми надішлемо одноразовий код на ${e}.`,
    codeSent: (e) => `Ми надіслали код на ${e}. Лист може йти близько хвилини, зазирни й у спам.`,
    sendCode: "Надіслати код",
    resend: "Надіслати новий код",
    useCode: "Краще надіслати код",
    usePassword: "Краще ввести пароль",
    rateLimited: (n) => (n === null ? "Забагато запитів. Спробуй пізніше." : `Забагато запитів. Спробуй через ${n} с.`),
    network: "Немає зв'язку із сервером. Перевір підключення й спробуй ще раз.",
    sendFailed: "Не вдалося надіслати код. Спробуй ще раз.",
  },
  ro: {
    password: "Parola contului",
    code: "Codul din e-mail",
    codePlaceholder: "8 cifre",
    codeHint: (e) => `Pentru confirmare, îți trimitem un cod unic la ${e}.`,
    codeSent: (e) => `Am trimis un cod la ${e}. Poate dura un minut, verifică și dosarul spam.`,
    sendCode: "Trimite-mi un cod",
    resend: "Trimite un cod nou",
    useCode: "Trimite-mi mai bine un cod",
    usePassword: "Folosesc mai bine parola",
    rateLimited: (n) => (n === null ? "Prea multe cereri. Încearcă mai târziu." : `Prea multe cereri. Încearcă din nou în ${n} s.`),
    network: "Serverul nu poate fi contactat. Verifică conexiunea și încearcă din nou.",
    sendFailed: "Codul nu a putut fi trimis. Încearcă din nou.",
  },
  de: {
    password: "Kontopasswort",
    code: "Code aus der E-Mail",
    codePlaceholder: "8 Ziffern",
    codeHint: (e) => `Zur Bestätigung schicken wir einen Einmalcode an ${e}.`,
    codeSent: (e) => `Wir haben einen Code an ${e} geschickt. Das kann eine Minute dauern, schau auch im Spam nach.`,
    sendCode: "Code per E-Mail senden",
    resend: "Neuen Code senden",
    useCode: "Lieber einen Code per E-Mail",
    usePassword: "Lieber mein Passwort verwenden",
    rateLimited: (n) => (n === null ? "Zu viele Anfragen. Versuch es später noch einmal." : `Zu viele Anfragen. Versuch es in ${n} s noch einmal.`),
    network: "Der Server ist nicht erreichbar. Prüf deine Verbindung und versuch es noch einmal.",
    sendFailed: "Der Code konnte nicht gesendet werden. Versuch es noch einmal.",
  },
  fr: {
    password: "Mot de passe du compte",
    code: "Code reçu par e-mail",
    codePlaceholder: "8 chiffres",
    codeHint: (e) => `Pour confirmer, nous enverrons un code à usage unique à ${e}.`,
    codeSent: (e) => `Nous avons envoyé un code à ${e}. Cela peut prendre une minute, vérifie aussi les spams.`,
    sendCode: "M'envoyer un code",
    resend: "Envoyer un nouveau code",
    useCode: "Plutôt recevoir un code par e-mail",
    usePassword: "Plutôt utiliser mon mot de passe",
    rateLimited: (n) => (n === null ? "Trop de demandes. Réessaie plus tard." : `Trop de demandes. Réessaie dans ${n} s.`),
    network: "Impossible de joindre le serveur. Vérifie ta connexion et réessaie.",
    sendFailed: "Impossible d'envoyer le code. Réessaie.",
  },
  es: {
    password: "Contraseña de la cuenta",
    code: "Código del correo",
    codePlaceholder: "8 dígitos",
    codeHint: (e) => `Para confirmar, enviaremos un código de un solo uso a ${e}.`,
    codeSent: (e) => `Hemos enviado un código a ${e}. Puede tardar un minuto; revisa también el spam.`,
    sendCode: "Envíame un código",
    resend: "Enviar un código nuevo",
    useCode: "Mejor envíame un código",
    usePassword: "Mejor uso mi contraseña",
    rateLimited: (n) => (n === null ? "Demasiadas solicitudes. Inténtalo más tarde." : `Demasiadas solicitudes. Inténtalo de nuevo en ${n} s.`),
    network: "No se puede contactar con el servidor. Revisa la conexión e inténtalo de nuevo.",
    sendFailed: "No se pudo enviar el código. Inténtalo de nuevo.",
  },
};

export type AdoptNoun = "goals" | "plans" | "stages" | "tasks" | "habits" | "rewards" | "blocks" | "routines" | "items";

export interface AdoptText {
  title: string;
  desc: (device: string, account: string) => string;
  accountUnknown: string;
  nothing: string;
  mergeTitle: string;
  mergeDesc: string;
  uploadTitle: string;
  uploadDesc: string;
  discardTitle: string;
  discardDesc: string;
  discardConfirm: (device: string) => string;
  /** How many of the rows to be erased exist on no other device. */
  discardUnsynced: (n: number) => string;
  discardConfirmButton: string;
  cancel: string;
  busy: string;
  failed: string;
  /** Singular and plural forms; Russian and Ukrainian give a third for "many". */
  nouns: Readonly<Record<AdoptNoun, readonly string[]>>;
}

export const ADOPT_TEXT: Table<AdoptText> = {
  en: {
    title: "This device already has data",
    desc: (d, a) => `On this device: ${d}. In this account: ${a}.`,
    accountUnknown: "unknown",
    nothing: "nothing",
    mergeTitle: "Keep both",
    mergeDesc: "Add this device's data to the account. If both have a name or settings, the account's own wins.",
    uploadTitle: "Use this device's data",
    uploadDesc: "Send everything on this device into the account, replacing its name and settings.",
    discardTitle: "Use the account's data",
    discardDesc: "Erase everything on this device and replace it with the account.",
    discardConfirm: (d) => `This permanently deletes ${d} from this device. This cannot be undone.`,
    discardUnsynced: (n) => `Not synced anywhere else: ${n}.`,
    discardConfirmButton: "Erase this device",
    cancel: "Cancel",
    busy: "Working...",
    failed: "Something went wrong. Try again.",
    nouns: {
      goals: ["goal", "goals"],
      plans: ["plan", "plans"],
      stages: ["stage", "stages"],
      tasks: ["task", "tasks"],
      habits: ["habit", "habits"],
      rewards: ["reward", "rewards"],
      blocks: ["schedule block", "schedule blocks"],
      routines: ["routine", "routines"],
      items: ["item", "items"],
    },
  },
  ru: {
    title: "На этом устройстве уже есть данные",
    desc: (d, a) => `На этом устройстве: ${d}. В аккаунте: ${a}.`,
    accountUnknown: "неизвестно",
    nothing: "ничего",
    mergeTitle: "Оставить и то, и другое",
    mergeDesc: "Добавить данные устройства в аккаунт. Если и там, и тут есть имя или настройки, остаются те, что в аккаунте.",
    uploadTitle: "Взять данные устройства",
    uploadDesc: "Отправить всё с этого устройства в аккаунт, заменив его имя и настройки.",
    discardTitle: "Взять данные аккаунта",
    discardDesc: "Стереть всё на этом устройстве и заменить данными аккаунта.",
    discardConfirm: (d) => `С этого устройства навсегда удалится: ${d}. Это нельзя отменить.`,
    discardUnsynced: (n) => `Нигде больше не сохранено: ${n}.`,
    discardConfirmButton: "Стереть устройство",
    cancel: "Отмена",
    busy: "Выполняется...",
    failed: "Что-то пошло не так. Попробуй ещё раз.",
    nouns: {
      goals: ["цель", "цели", "целей"],
      plans: ["план", "плана", "планов"],
      stages: ["этап", "этапа", "этапов"],
      tasks: ["задача", "задачи", "задач"],
      habits: ["привычка", "привычки", "привычек"],
      rewards: ["награда", "награды", "наград"],
      blocks: ["блок расписания", "блока расписания", "блоков расписания"],
      routines: ["распорядок", "распорядка", "распорядков"],
      items: ["запись", "записи", "записей"],
    },
  },
  uk: {
    title: "На цьому пристрої вже є дані",
    desc: (d, a) => `На цьому пристрої: ${d}. В акаунті: ${a}.`,
    accountUnknown: "невідомо",
    nothing: "нічого",
    mergeTitle: "Залишити і те, і те",
    mergeDesc: "Додати дані пристрою до акаунта. Якщо і там, і тут є ім'я чи налаштування, залишаються ті, що в акаунті.",
    uploadTitle: "Узяти дані пристрою",
    uploadDesc: "Надіслати все з цього пристрою в акаунт, замінивши його ім'я та налаштування.",
    discardTitle: "Узяти дані акаунта",
    discardDesc: "Стерти все на цьому пристрої й замінити даними акаунта.",
    discardConfirm: (d) => `З цього пристрою назавжди зникне: ${d}. Цього не можна скасувати.`,
    discardUnsynced: (n) => `Ніде більше не збережено: ${n}.`,
    discardConfirmButton: "Стерти пристрій",
    cancel: "Скасувати",
    busy: "Виконується...",
    failed: "Щось пішло не так. Спробуй ще раз.",
    nouns: {
      goals: ["ціль", "цілі", "цілей"],
      plans: ["план", "плани", "планів"],
      stages: ["етап", "етапи", "етапів"],
      tasks: ["завдання", "завдання", "завдань"],
      habits: ["звичка", "звички", "звичок"],
      rewards: ["нагорода", "нагороди", "нагород"],
      blocks: ["блок розкладу", "блоки розкладу", "блоків розкладу"],
      routines: ["розпорядок", "розпорядки", "розпорядків"],
      items: ["запис", "записи", "записів"],
    },
  },
  ro: {
    title: "Acest dispozitiv are deja date",
    desc: (d, a) => `Pe acest dispozitiv: ${d}. În acest cont: ${a}.`,
    accountUnknown: "necunoscut",
    nothing: "nimic",
    mergeTitle: "Păstrează-le pe amândouă",
    mergeDesc: "Adaugă datele dispozitivului în cont. Dacă ambele au un nume sau setări, rămân cele din cont.",
    uploadTitle: "Folosește datele dispozitivului",
    uploadDesc: "Trimite tot ce e pe acest dispozitiv în cont, înlocuindu-i numele și setările.",
    discardTitle: "Folosește datele contului",
    discardDesc: "Șterge tot de pe acest dispozitiv și înlocuiește cu datele contului.",
    discardConfirm: (d) => `Se șterg definitiv de pe acest dispozitiv: ${d}. Acțiunea nu poate fi anulată.`,
    discardUnsynced: (n) => `Nesincronizate în altă parte: ${n}.`,
    discardConfirmButton: "Șterge dispozitivul",
    cancel: "Anulează",
    busy: "Se lucrează...",
    failed: "Ceva nu a mers. Încearcă din nou.",
    nouns: {
      goals: ["obiectiv", "obiective"],
      plans: ["plan", "planuri"],
      stages: ["etapă", "etape"],
      tasks: ["sarcină", "sarcini"],
      habits: ["obicei", "obiceiuri"],
      rewards: ["recompensă", "recompense"],
      blocks: ["bloc din program", "blocuri din program"],
      routines: ["rutină", "rutine"],
      items: ["element", "elemente"],
    },
  },
  de: {
    title: "Auf diesem Gerät sind schon Daten",
    desc: (d, a) => `Auf diesem Gerät: ${d}. In diesem Konto: ${a}.`,
    accountUnknown: "unbekannt",
    nothing: "nichts",
    mergeTitle: "Beides behalten",
    mergeDesc: "Die Daten dieses Geräts zum Konto hinzufügen. Haben beide einen Namen oder Einstellungen, gelten die des Kontos.",
    uploadTitle: "Daten dieses Geräts nehmen",
    uploadDesc: "Alles von diesem Gerät ins Konto senden und dessen Namen und Einstellungen ersetzen.",
    discardTitle: "Daten des Kontos nehmen",
    discardDesc: "Alles auf diesem Gerät löschen und durch das Konto ersetzen.",
    discardConfirm: (d) => `Das löscht ${d} endgültig von diesem Gerät. Das lässt sich nicht rückgängig machen.`,
    discardUnsynced: (n) => `Nirgendwo sonst gespeichert: ${n}.`,
    discardConfirmButton: "Dieses Gerät löschen",
    cancel: "Abbrechen",
    busy: "Wird erledigt...",
    failed: "Etwas ist schiefgegangen. Versuch es noch einmal.",
    nouns: {
      goals: ["Ziel", "Ziele"],
      plans: ["Plan", "Pläne"],
      stages: ["Etappe", "Etappen"],
      tasks: ["Aufgabe", "Aufgaben"],
      habits: ["Gewohnheit", "Gewohnheiten"],
      rewards: ["Belohnung", "Belohnungen"],
      blocks: ["Zeitblock", "Zeitblöcke"],
      routines: ["Routine", "Routinen"],
      items: ["Eintrag", "Einträge"],
    },
  },
  fr: {
    title: "Cet appareil contient déjà des données",
    desc: (d, a) => `Sur cet appareil : ${d}. Dans ce compte : ${a}.`,
    accountUnknown: "inconnu",
    nothing: "rien",
    mergeTitle: "Garder les deux",
    mergeDesc: "Ajouter les données de cet appareil au compte. Si les deux ont un nom ou des réglages, ceux du compte l'emportent.",
    uploadTitle: "Utiliser les données de l'appareil",
    uploadDesc: "Envoyer tout le contenu de cet appareil dans le compte, en remplaçant son nom et ses réglages.",
    discardTitle: "Utiliser les données du compte",
    discardDesc: "Effacer tout le contenu de cet appareil et le remplacer par le compte.",
    discardConfirm: (d) => `Cela supprime définitivement ${d} de cet appareil. C'est irréversible.`,
    discardUnsynced: (n) => `Enregistrés nulle part ailleurs : ${n}.`,
    discardConfirmButton: "Effacer cet appareil",
    cancel: "Annuler",
    busy: "En cours...",
    failed: "Un problème est survenu. Réessaie.",
    nouns: {
      goals: ["objectif", "objectifs"],
      plans: ["plan", "plans"],
      stages: ["étape", "étapes"],
      tasks: ["tâche", "tâches"],
      habits: ["habitude", "habitudes"],
      rewards: ["récompense", "récompenses"],
      blocks: ["créneau du planning", "créneaux du planning"],
      routines: ["routine", "routines"],
      items: ["élément", "éléments"],
    },
  },
  es: {
    title: "Este dispositivo ya tiene datos",
    desc: (d, a) => `En este dispositivo: ${d}. En esta cuenta: ${a}.`,
    accountUnknown: "desconocido",
    nothing: "nada",
    mergeTitle: "Conservar ambos",
    mergeDesc: "Añadir los datos de este dispositivo a la cuenta. Si ambos tienen nombre o ajustes, se quedan los de la cuenta.",
    uploadTitle: "Usar los datos del dispositivo",
    uploadDesc: "Enviar todo lo de este dispositivo a la cuenta, sustituyendo su nombre y ajustes.",
    discardTitle: "Usar los datos de la cuenta",
    discardDesc: "Borrar todo lo de este dispositivo y sustituirlo por la cuenta.",
    discardConfirm: (d) => `Esto borra para siempre ${d} de este dispositivo. No se puede deshacer.`,
    discardUnsynced: (n) => `Sin guardar en ningún otro lugar: ${n}.`,
    discardConfirmButton: "Borrar este dispositivo",
    cancel: "Cancelar",
    busy: "Trabajando...",
    failed: "Algo salió mal. Inténtalo de nuevo.",
    nouns: {
      goals: ["objetivo", "objetivos"],
      plans: ["plan", "planes"],
      stages: ["etapa", "etapas"],
      tasks: ["tarea", "tareas"],
      habits: ["hábito", "hábitos"],
      rewards: ["recompensa", "recompensas"],
      blocks: ["bloque de horario", "bloques de horario"],
      routines: ["rutina", "rutinas"],
      items: ["elemento", "elementos"],
    },
  },
};
