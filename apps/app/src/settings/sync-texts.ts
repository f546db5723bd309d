// Texts of the account and sync section and of the passphrase dialog, in
// the seven interface languages.
import type { Locale } from "@/lib/languages";

import type { PassphraseMode } from "./passphrase-rules";

export interface SyncSectionText {
  sync: string;
  notSignedIn: string;
  signedOutDesc: string;
  goToAccount: string;
  syncNow: string;
  synced: string;
  neverSynced: string;
  lastSynced: (relative: string) => string;
  syncTrouble: string;
  needsPassphrase: string;
  enterPassphrase: string;
  downgradePrompt: string;
  continueWithoutPassphrase: string;
  extraPrivacy: string;
  serverModeDesc: string;
  passphraseModeDesc: string;
  resetTitle: string;
  resetDesc: string;
  resetButton: string;
  resetWarning: string;
  resetConfirmButton: string;
  resetCancel: string;
  resetFailed: string;
  wrongPassword: string;
  wrongCode: string;
  forgotPassphrase: string;
  deleteTitle: string;
  deleteDesc: string;
  deleteButton: string;
  accountDeleted: string;
  resetIncomplete: string;
  finishReset: string;
  finishResetFailed: string;
  quotaExceeded: string;
  adoptPending: string;
}

export const SYNC_SECTION_TEXT: Readonly<Record<Locale, SyncSectionText>> = {
  en: {
    sync: "Sync",
    notSignedIn: "Not signed in",
    signedOutDesc: "Sync keeps your devices in step. Sign in to turn it on",
    goToAccount: "Go to account",
    syncNow: "Sync now",
    synced: "Synced",
    neverSynced: "Not synced yet",
    lastSynced: (r) => `Last synced ${r}`,
    syncTrouble: "having trouble reaching the server",
    needsPassphrase: "Sync needs your passphrase to continue",
    enterPassphrase: "Enter passphrase",
    downgradePrompt:
      "Extra privacy was turned off or the cloud copy was reset on another device. Continue syncing without a passphrase? If that was not you, change your password first.",
    continueWithoutPassphrase: "Continue",
    extraPrivacy: "Extra privacy",
    serverModeDesc: "Encrypted in transit and at rest. We do not read your data",
    passphraseModeDesc: "Locked with your passphrase - not even we can read this",
    resetTitle: "Reset cloud copy",
    resetDesc: "Erase the cloud copy and replace it with this device's data",
    resetButton: "Reset",
    resetWarning:
      "This erases the cloud copy and replaces it with this device's data. Anything that exists only on another device will be lost. It also turns extra privacy off - we regain technical access to your data.",
    resetConfirmButton: "Erase and replace",
    resetCancel: "Cancel",
    resetFailed: "Could not reset the cloud copy. Try again.",
    wrongPassword: "Wrong password",
    wrongCode: "This code is wrong or has expired. Send a new one.",
    forgotPassphrase: "Forgotten it? Reset the cloud copy from this device instead.",
    deleteTitle: "Delete account",
    deleteDesc: "Permanently delete your account and all synced data from the server",
    deleteButton: "Delete",
    accountDeleted: "Account deleted. The data on this device is still here.",
    resetIncomplete: "The last reset did not finish. Your data on this device is safe.",
    finishReset: "Finish reset",
    finishResetFailed: "Could not finish the reset. Try again.",
    quotaExceeded: "The cloud copy is full, so new changes are not uploading. Your data on this device is safe.",
    adoptPending: "A decision is waiting about this device's data",
  },
  ru: {
    sync: "Синхронизация",
    notSignedIn: "Вход не выполнен",
    signedOutDesc: "Синхронизация держит устройства в согласии. Войди, чтобы её включить",
    goToAccount: "К аккаунту",
    syncNow: "Синхронизировать",
    synced: "Готово",
    neverSynced: "Ещё не синхронизировано",
    lastSynced: (r) => `Синхронизировано ${r}`,
    syncTrouble: "не удаётся связаться с сервером",
    needsPassphrase: "Для продолжения синхронизации нужна парольная фраза",
    enterPassphrase: "Ввести фразу",
    downgradePrompt:
      "На другом устройстве выключили дополнительную приватность или сбросили облачную копию. Продолжить синхронизацию без парольной фразы? Если это был не ты, сначала смени пароль.",
    continueWithoutPassphrase: "Продолжить",
    extraPrivacy: "Дополнительная приватность",
    serverModeDesc: "Шифруется при передаче и хранении. Мы не читаем твои данные",
    passphraseModeDesc: "Заперто твоей парольной фразой — даже мы не можем это прочитать",
    resetTitle: "Сбросить облачную копию",
    resetDesc: "Стереть облачную копию и заменить её данными этого устройства",
    resetButton: "Сбросить",
    resetWarning:
      "Облачная копия будет стёрта и заменена данными этого устройства. Всё, что есть только на другом устройстве, пропадёт. Дополнительная приватность тоже выключится — у нас снова появится технический доступ к твоим данным.",
    resetConfirmButton: "Стереть и заменить",
    resetCancel: "Отмена",
    resetFailed: "Не удалось сбросить облачную копию. Попробуй ещё раз.",
    wrongPassword: "Неверный пароль",
    wrongCode: "Код неверный или устарел. Запроси новый.",
    forgotPassphrase: "Забыл её? Тогда сбрось облачную копию с этого устройства.",
    deleteTitle: "Удалить аккаунт",
    deleteDesc: "Навсегда удалить аккаунт и все синхронизированные данные с сервера",
    deleteButton: "Удалить",
    accountDeleted: "Аккаунт удалён. Данные на этом устройстве остались.",
    resetIncomplete: "Последний сброс не завершился. Данные на этом устройстве в сохранности.",
    finishReset: "Завершить сброс",
    finishResetFailed: "Не удалось завершить сброс. Попробуй ещё раз.",
    quotaExceeded: "Облачная копия заполнена, новые изменения не загружаются. Данные на этом устройстве в сохранности.",
    adoptPending: "Нужно решить, что делать с данными этого устройства",
  },
  uk: {
    sync: "Синхронізація",
    notSignedIn: "Вхід не виконано",
    signedOutDesc: "Синхронізація тримає пристрої узгодженими. Увійди, щоб її ввімкнути",
    goToAccount: "До акаунта",
    syncNow: "Синхронізувати",
    synced: "Готово",
    neverSynced: "Ще не синхронізовано",
    lastSynced: (r) => `Синхронізовано ${r}`,
    syncTrouble: "не вдається зв'язатися із сервером",
    needsPassphrase: "Для продовження синхронізації потрібна парольна фраза",
    enterPassphrase: "Ввести фразу",
    downgradePrompt:
      "На іншому пристрої вимкнули додаткову приватність або скинули хмарну копію. Продовжити синхронізацію без парольної фрази? Якщо це був не ти, спершу зміни пароль.",
    continueWithoutPassphrase: "Продовжити",
    extraPrivacy: "Додаткова приватність",
    serverModeDesc: "Шифрується під час передавання й зберігання. Ми не читаємо твої дані",
    passphraseModeDesc: "Замкнено твоєю парольною фразою — навіть ми не можемо це прочитати",
    resetTitle: "Скинути хмарну копію",
    resetDesc: "Стерти хмарну копію й замінити її даними цього пристрою",
    resetButton: "Скинути",
    resetWarning:
      "Хмарну копію буде стерто й замінено даними цього пристрою. Усе, що є лише на іншому пристрої, зникне. Додаткова приватність теж вимкнеться — у нас знову з'явиться технічний доступ до твоїх даних.",
    resetConfirmButton: "Стерти й замінити",
    resetCancel: "Скасувати",
    resetFailed: "Не вдалося скинути хмарну копію. Спробуй ще раз.",
    wrongPassword: "Неправильний пароль",
    wrongCode: "Код неправильний або застарів. Надішли новий.",
    forgotPassphrase: "Забув її? Тоді скинь хмарну копію з цього пристрою.",
    deleteTitle: "Видалити акаунт",
    deleteDesc: "Назавжди видалити акаунт і всі синхронізовані дані із сервера",
    deleteButton: "Видалити",
    accountDeleted: "Акаунт видалено. Дані на цьому пристрої залишилися.",
    resetIncomplete: "Останнє скидання не завершилося. Дані на цьому пристрої в безпеці.",
    finishReset: "Завершити скидання",
    finishResetFailed: "Не вдалося завершити скидання. Спробуй ще раз.",
    quotaExceeded: "Хмарна копія заповнена, нові зміни не завантажуються. Дані на цьому пристрої в безпеці.",
    adoptPending: "Треба вирішити, що робити з даними цього пристрою",
  },
  ro: {
    sync: "Sincronizare",
    notSignedIn: "Nu ești conectat",
    signedOutDesc: "Sincronizarea îți ține dispozitivele la zi. Conectează-te ca s-o pornești",
    goToAccount: "Mergi la cont",
    syncNow: "Sincronizează acum",
    synced: "Sincronizat",
    neverSynced: "Încă nesincronizat",
    lastSynced: (r) => `Sincronizat ${r}`,
    syncTrouble: "serverul nu poate fi contactat",
    needsPassphrase: "Sincronizarea are nevoie de fraza ta de acces ca să continue",
    enterPassphrase: "Introdu fraza",
    downgradePrompt:
      "Confidențialitatea suplimentară a fost oprită sau copia din cloud a fost resetată pe alt dispozitiv. Continui sincronizarea fără frază de acces? Dacă nu ai fost tu, schimbă-ți mai întâi parola.",
    continueWithoutPassphrase: "Continuă",
    extraPrivacy: "Confidențialitate suplimentară",
    serverModeDesc: "Criptat la transfer și la stocare. Nu îți citim datele",
    passphraseModeDesc: "Încuiat cu fraza ta de acces - nici măcar noi nu-l putem citi",
    resetTitle: "Resetează copia din cloud",
    resetDesc: "Șterge copia din cloud și înlocuiește-o cu datele acestui dispozitiv",
    resetButton: "Resetează",
    resetWarning:
      "Copia din cloud se șterge și se înlocuiește cu datele acestui dispozitiv. Tot ce există doar pe alt dispozitiv se pierde. Se oprește și confidențialitatea suplimentară - vom avea din nou acces tehnic la datele tale.",
    resetConfirmButton: "Șterge și înlocuiește",
    resetCancel: "Anulează",
    resetFailed: "Copia din cloud nu a putut fi resetată. Încearcă din nou.",
    wrongPassword: "Parolă greșită",
    wrongCode: "Codul este greșit sau a expirat. Trimite unul nou.",
    forgotPassphrase: "Ai uitat-o? Resetează în schimb copia din cloud de pe acest dispozitiv.",
    deleteTitle: "Șterge contul",
    deleteDesc: "Șterge definitiv contul și toate datele sincronizate de pe server",
    deleteButton: "Șterge",
    accountDeleted: "Contul a fost șters. Datele de pe acest dispozitiv sunt încă aici.",
    resetIncomplete: "Ultima resetare nu s-a încheiat. Datele de pe acest dispozitiv sunt în siguranță.",
    finishReset: "Termină resetarea",
    finishResetFailed: "Resetarea nu a putut fi încheiată. Încearcă din nou.",
    quotaExceeded: "Copia din cloud este plină, așa că schimbările noi nu se încarcă. Datele de pe acest dispozitiv sunt în siguranță.",
    adoptPending: "Te așteaptă o decizie despre datele acestui dispozitiv",
  },
  de: {
    sync: "Synchronisierung",
    notSignedIn: "Nicht angemeldet",
    signedOutDesc: "Die Synchronisierung hält deine Geräte auf demselben Stand. Melde dich an, um sie einzuschalten",
    goToAccount: "Zum Konto",
    syncNow: "Jetzt synchronisieren",
    synced: "Synchronisiert",
    neverSynced: "Noch nicht synchronisiert",
    lastSynced: (r) => `Zuletzt synchronisiert ${r}`,
    syncTrouble: "der Server ist schwer erreichbar",
    needsPassphrase: "Zum Weitersynchronisieren wird deine Passphrase gebraucht",
    enterPassphrase: "Passphrase eingeben",
    downgradePrompt:
      "Auf einem anderen Gerät wurde die zusätzliche Privatsphäre ausgeschaltet oder die Cloud-Kopie zurückgesetzt. Ohne Passphrase weiter synchronisieren? Warst du das nicht, ändere zuerst dein Passwort.",
    continueWithoutPassphrase: "Weiter",
    extraPrivacy: "Zusätzliche Privatsphäre",
    serverModeDesc: "Verschlüsselt bei Übertragung und Speicherung. Wir lesen deine Daten nicht",
    passphraseModeDesc: "Mit deiner Passphrase verschlossen - nicht einmal wir können das lesen",
    resetTitle: "Cloud-Kopie zurücksetzen",
    resetDesc: "Die Cloud-Kopie löschen und durch die Daten dieses Geräts ersetzen",
    resetButton: "Zurücksetzen",
    resetWarning:
      "Die Cloud-Kopie wird gelöscht und durch die Daten dieses Geräts ersetzt. Was nur auf einem anderen Gerät existiert, geht verloren. Außerdem wird die zusätzliche Privatsphäre ausgeschaltet - wir haben dann wieder technischen Zugriff auf deine Daten.",
    resetConfirmButton: "Löschen und ersetzen",
    resetCancel: "Abbrechen",
    resetFailed: "Die Cloud-Kopie konnte nicht zurückgesetzt werden. Versuch es noch einmal.",
    wrongPassword: "Falsches Passwort",
    wrongCode: "Dieser Code ist falsch oder abgelaufen. Fordere einen neuen an.",
    forgotPassphrase: "Vergessen? Setz stattdessen die Cloud-Kopie von diesem Gerät aus zurück.",
    deleteTitle: "Konto löschen",
    deleteDesc: "Dein Konto und alle synchronisierten Daten endgültig vom Server löschen",
    deleteButton: "Löschen",
    accountDeleted: "Konto gelöscht. Die Daten auf diesem Gerät sind noch da.",
    resetIncomplete: "Das letzte Zurücksetzen wurde nicht abgeschlossen. Deine Daten auf diesem Gerät sind sicher.",
    finishReset: "Zurücksetzen abschließen",
    finishResetFailed: "Das Zurücksetzen konnte nicht abgeschlossen werden. Versuch es noch einmal.",
    quotaExceeded: "Die Cloud-Kopie ist voll, neue Änderungen werden nicht hochgeladen. Deine Daten auf diesem Gerät sind sicher.",
    adoptPending: "Eine Entscheidung zu den Daten dieses Geräts steht aus",
  },
  fr: {
    sync: "Synchronisation",
    notSignedIn: "Non connecté",
    signedOutDesc: "La synchronisation garde tes appareils à jour. Connecte-toi pour l'activer",
    goToAccount: "Aller au compte",
    syncNow: "Synchroniser",
    synced: "Synchronisé",
    neverSynced: "Pas encore synchronisé",
    lastSynced: (r) => `Dernière synchro ${r}`,
    syncTrouble: "le serveur est difficile à joindre",
    needsPassphrase: "La synchronisation a besoin de ta phrase secrète pour continuer",
    enterPassphrase: "Saisir la phrase",
    downgradePrompt:
      "La confidentialité renforcée a été désactivée ou la copie dans le cloud réinitialisée sur un autre appareil. Continuer la synchronisation sans phrase secrète ? Si ce n'était pas toi, change d'abord ton mot de passe.",
    continueWithoutPassphrase: "Continuer",
    extraPrivacy: "Confidentialité renforcée",
    serverModeDesc: "Chiffré en transit et au repos. Nous ne lisons pas tes données",
    passphraseModeDesc: "Verrouillé par ta phrase secrète - même nous ne pouvons pas le lire",
    resetTitle: "Réinitialiser la copie cloud",
    resetDesc: "Effacer la copie dans le cloud et la remplacer par les données de cet appareil",
    resetButton: "Réinitialiser",
    resetWarning:
      "La copie dans le cloud est effacée et remplacée par les données de cet appareil. Ce qui n'existe que sur un autre appareil sera perdu. La confidentialité renforcée est aussi désactivée - nous retrouvons un accès technique à tes données.",
    resetConfirmButton: "Effacer et remplacer",
    resetCancel: "Annuler",
    resetFailed: "Impossible de réinitialiser la copie dans le cloud. Réessaie.",
    wrongPassword: "Mot de passe incorrect",
    wrongCode: "Ce code est incorrect ou a expiré. Demandes-en un nouveau.",
    forgotPassphrase: "Oubliée ? Réinitialise plutôt la copie cloud depuis cet appareil.",
    deleteTitle: "Supprimer le compte",
    deleteDesc: "Supprimer définitivement ton compte et toutes les données synchronisées du serveur",
    deleteButton: "Supprimer",
    accountDeleted: "Compte supprimé. Les données de cet appareil sont toujours là.",
    resetIncomplete: "La dernière réinitialisation n'a pas abouti. Les données de cet appareil sont en sécurité.",
    finishReset: "Terminer",
    finishResetFailed: "Impossible de terminer la réinitialisation. Réessaie.",
    quotaExceeded: "La copie dans le cloud est pleine : les nouvelles modifications ne partent plus. Les données de cet appareil sont en sécurité.",
    adoptPending: "Une décision t'attend au sujet des données de cet appareil",
  },
  es: {
    sync: "Sincronización",
    notSignedIn: "Sin iniciar sesión",
    signedOutDesc: "La sincronización mantiene tus dispositivos al día. Inicia sesión para activarla",
    goToAccount: "Ir a la cuenta",
    syncNow: "Sincronizar ahora",
    synced: "Sincronizado",
    neverSynced: "Aún sin sincronizar",
    lastSynced: (r) => `Última sincronización ${r}`,
    syncTrouble: "cuesta conectar con el servidor",
    needsPassphrase: "La sincronización necesita tu frase de acceso para seguir",
    enterPassphrase: "Escribir la frase",
    downgradePrompt:
      "En otro dispositivo se desactivó la privacidad adicional o se restableció la copia en la nube. ¿Seguir sincronizando sin frase de acceso? Si no fuiste tú, cambia primero tu contraseña.",
    continueWithoutPassphrase: "Continuar",
    extraPrivacy: "Privacidad adicional",
    serverModeDesc: "Cifrado en tránsito y en reposo. No leemos tus datos",
    passphraseModeDesc: "Cerrado con tu frase de acceso: ni siquiera nosotros podemos leerlo",
    resetTitle: "Restablecer la copia en la nube",
    resetDesc: "Borrar la copia en la nube y sustituirla por los datos de este dispositivo",
    resetButton: "Restablecer",
    resetWarning:
      "Se borra la copia en la nube y se sustituye por los datos de este dispositivo. Lo que solo exista en otro dispositivo se perderá. También se desactiva la privacidad adicional: volveremos a tener acceso técnico a tus datos.",
    resetConfirmButton: "Borrar y sustituir",
    resetCancel: "Cancelar",
    resetFailed: "No se pudo restablecer la copia en la nube. Inténtalo de nuevo.",
    wrongPassword: "Contraseña incorrecta",
    wrongCode: "Este código es incorrecto o ha caducado. Pide uno nuevo.",
    forgotPassphrase: "¿La olvidaste? Restablece mejor la copia en la nube desde este dispositivo.",
    deleteTitle: "Eliminar cuenta",
    deleteDesc: "Eliminar para siempre tu cuenta y todos los datos sincronizados del servidor",
    deleteButton: "Eliminar",
    accountDeleted: "Cuenta eliminada. Los datos de este dispositivo siguen aquí.",
    resetIncomplete: "El último restablecimiento no terminó. Tus datos en este dispositivo están a salvo.",
    finishReset: "Terminar",
    finishResetFailed: "No se pudo terminar el restablecimiento. Inténtalo de nuevo.",
    quotaExceeded: "La copia en la nube está llena, así que los cambios nuevos no se suben. Tus datos en este dispositivo están a salvo.",
    adoptPending: "Hay una decisión pendiente sobre los datos de este dispositivo",
  },
};

export interface PassphraseText {
  modes: Readonly<Record<PassphraseMode, { title: string; desc: string; submit: string; busy: string }>>;
  passwordPlaceholder: string;
  confirmPlaceholder: string;
  tooShort: (n: number) => string;
  mismatch: string;
  ackLabel: string;
  wrongPassphrase: string;
  enableFailed: string;
  unreachable: string;
  actionFailed: string;
  alreadyOn: string;
  cancel: string;
}

export const PASSPHRASE_TEXT: Readonly<Record<Locale, PassphraseText>> = {
  en: {
    modes: {
      enable: {
        title: "Extra privacy",
        desc: "Lock your data with a passphrase only you know. Not even we will be able to read it. Your other devices will ask for it once.",
        submit: "Turn on",
        busy: "Turning on...",
      },
      unlock: { title: "Enter your passphrase", desc: "Your data is locked with a passphrase. Enter it to keep syncing.", submit: "Unlock", busy: "Unlocking..." },
      disable: {
        title: "Turn off extra privacy",
        desc: "Enter your passphrase to confirm. After this, recovery becomes possible again and we regain technical access to your data.",
        submit: "Turn off",
        busy: "Turning off...",
      },
    },
    passwordPlaceholder: "Passphrase",
    confirmPlaceholder: "Confirm passphrase",
    tooShort: (n) => `Must be at least ${n} characters`,
    mismatch: "Passphrases don't match",
    ackLabel: "I understand that if I forget this passphrase, nobody, including morvanith, can recover my data in the cloud.",
    wrongPassphrase: "Wrong passphrase",
    enableFailed: "Could not turn this on. Try again.",
    unreachable: "Cannot reach the server. Check your connection and try again.",
    actionFailed: "Something went wrong. Try again.",
    alreadyOn: "Extra privacy is already on. Close this and enter your passphrase to keep syncing.",
    cancel: "Cancel",
  },
  ru: {
    modes: {
      enable: {
        title: "Дополнительная приватность",
        desc: "Запри данные парольной фразой, которую знаешь только ты. Даже мы не сможем их прочитать. Другие устройства один раз её спросят.",
        submit: "Включить",
        busy: "Включение...",
      },
      unlock: { title: "Введи парольную фразу", desc: "Твои данные заперты парольной фразой. Введи её, чтобы продолжить синхронизацию.", submit: "Открыть", busy: "Открытие..." },
      disable: {
        title: "Выключить дополнительную приватность",
        desc: "Введи парольную фразу для подтверждения. После этого восстановление снова станет возможным, а у нас появится технический доступ к твоим данным.",
        submit: "Выключить",
        busy: "Выключение...",
      },
    },
    passwordPlaceholder: "Парольная фраза",
    confirmPlaceholder: "Повтори парольную фразу",
    tooShort: (n) => `Не меньше ${n} символов`,
    mismatch: "Фразы не совпадают",
    ackLabel: "Я понимаю: если я забуду эту фразу, никто, включая morvanith, не сможет восстановить мои данные в облаке.",
    wrongPassphrase: "Неверная парольная фраза",
    enableFailed: "Не удалось включить. Попробуй ещё раз.",
    unreachable: "Нет связи с сервером. Проверь подключение и попробуй ещё раз.",
    actionFailed: "Что-то пошло не так. Попробуй ещё раз.",
    alreadyOn: "Дополнительная приватность уже включена. Закрой это окно и введи парольную фразу, чтобы продолжить синхронизацию.",
    cancel: "Отмена",
  },
  uk: {
    modes: {
      enable: {
        title: "Додаткова приватність",
        desc: "Замкни дані парольною фразою, яку знаєш лише ти. Навіть ми не зможемо їх прочитати. Інші пристрої один раз її запитають.",
        submit: "Увімкнути",
        busy: "Вмикання...",
      },
      unlock: { title: "Введи парольну фразу", desc: "Твої дані замкнені парольною фразою. Введи її, щоб продовжити синхронізацію.", submit: "Відкрити", busy: "Відкриття..." },
      disable: {
        title: "Вимкнути додаткову приватність",
        desc: "Введи парольну фразу для підтвердження. Після цього відновлення знову стане можливим, а в нас з'явиться технічний доступ до твоїх даних.",
        submit: "Вимкнути",
        busy: "Вимикання...",
      },
    },
    passwordPlaceholder: "Парольна фраза",
    confirmPlaceholder: "Повтори парольну фразу",
    tooShort: (n) => `Щонайменше ${n} символів`,
    mismatch: "Фрази не збігаються",
    ackLabel: "Я розумію: якщо я забуду цю фразу, ніхто, зокрема morvanith, не зможе відновити мої дані в хмарі.",
    wrongPassphrase: "Неправильна парольна фраза",
    enableFailed: "Не вдалося ввімкнути. Спробуй ще раз.",
    unreachable: "Немає зв'язку з сервером. Перевір підключення і спробуй ще раз.",
    actionFailed: "Щось пішло не так. Спробуй ще раз.",
    alreadyOn: "Додаткова приватність уже ввімкнена. Закрий це вікно й введи парольну фразу, щоб продовжити синхронізацію.",
    cancel: "Скасувати",
  },
  ro: {
    modes: {
      enable: {
        title: "Confidențialitate suplimentară",
        desc: "Încuie-ți datele cu o frază de acces pe care doar tu o știi. Nici măcar noi nu le vom putea citi. Celelalte dispozitive o vor cere o singură dată.",
        submit: "Pornește",
        busy: "Se pornește...",
      },
      unlock: {
        title: "Introdu fraza de acces",
        desc: "Datele tale sunt încuiate cu o frază de acces. Introdu-o ca să continui sincronizarea.",
        submit: "Deblochează",
        busy: "Se deblochează...",
      },
      disable: {
        title: "Oprește confidențialitatea suplimentară",
        desc: "Introdu fraza de acces pentru confirmare. După asta, recuperarea devine din nou posibilă și vom avea din nou acces tehnic la datele tale.",
        submit: "Oprește",
        busy: "Se oprește...",
      },
    },
    passwordPlaceholder: "Fraza de acces",
    confirmPlaceholder: "Confirmă fraza de acces",
    tooShort: (n) => `Trebuie să aibă cel puțin ${n} caractere`,
    mismatch: "Frazele nu se potrivesc",
    ackLabel: "Înțeleg că, dacă uit această frază, nimeni, nici morvanith, nu îmi poate recupera datele din cloud.",
    wrongPassphrase: "Frază de acces greșită",
    enableFailed: "Nu s-a putut porni. Încearcă din nou.",
    unreachable: "Serverul nu poate fi contactat. Verifică conexiunea și încearcă din nou.",
    actionFailed: "Ceva nu a mers. Încearcă din nou.",
    alreadyOn: "Confidențialitatea suplimentară este deja pornită. Închide asta și introdu fraza de acces ca să continui sincronizarea.",
    cancel: "Anulează",
  },
  de: {
    modes: {
      enable: {
        title: "Zusätzliche Privatsphäre",
        desc: "Verschließ deine Daten mit einer Passphrase, die nur du kennst. Nicht einmal wir können sie dann lesen. Deine anderen Geräte fragen einmal danach.",
        submit: "Einschalten",
        busy: "Wird eingeschaltet...",
      },
      unlock: {
        title: "Passphrase eingeben",
        desc: "Deine Daten sind mit einer Passphrase verschlossen. Gib sie ein, um weiter zu synchronisieren.",
        submit: "Entsperren",
        busy: "Wird entsperrt...",
      },
      disable: {
        title: "Zusätzliche Privatsphäre ausschalten",
        desc: "Gib zur Bestätigung deine Passphrase ein. Danach ist eine Wiederherstellung wieder möglich und wir haben wieder technischen Zugriff auf deine Daten.",
        submit: "Ausschalten",
        busy: "Wird ausgeschaltet...",
      },
    },
    passwordPlaceholder: "Passphrase",
    confirmPlaceholder: "Passphrase bestätigen",
    tooShort: (n) => `Mindestens ${n} Zeichen`,
    mismatch: "Die Passphrasen stimmen nicht überein",
    ackLabel: "Mir ist klar: Vergesse ich diese Passphrase, kann niemand, auch morvanith nicht, meine Daten in der Cloud wiederherstellen.",
    wrongPassphrase: "Falsche Passphrase",
    enableFailed: "Das Einschalten hat nicht geklappt. Versuch es noch einmal.",
    unreachable: "Der Server ist nicht erreichbar. Prüf deine Verbindung und versuch es noch einmal.",
    actionFailed: "Etwas ist schiefgelaufen. Versuch es noch einmal.",
    alreadyOn: "Die zusätzliche Privatsphäre ist schon eingeschaltet. Schließ das hier und gib deine Passphrase ein, um weiter zu synchronisieren.",
    cancel: "Abbrechen",
  },
  fr: {
    modes: {
      enable: {
        title: "Confidentialité renforcée",
        desc: "Verrouille tes données avec une phrase secrète que toi seul connais. Même nous ne pourrons pas les lire. Tes autres appareils te la demanderont une fois.",
        submit: "Activer",
        busy: "Activation...",
      },
      unlock: {
        title: "Saisis ta phrase secrète",
        desc: "Tes données sont verrouillées par une phrase secrète. Saisis-la pour continuer la synchronisation.",
        submit: "Déverrouiller",
        busy: "Déverrouillage...",
      },
      disable: {
        title: "Désactiver la confidentialité renforcée",
        desc: "Saisis ta phrase secrète pour confirmer. Ensuite, la récupération redevient possible et nous retrouvons un accès technique à tes données.",
        submit: "Désactiver",
        busy: "Désactivation...",
      },
    },
    passwordPlaceholder: "Phrase secrète",
    confirmPlaceholder: "Confirmer la phrase secrète",
    tooShort: (n) => `Au moins ${n} caractères`,
    mismatch: "Les phrases ne correspondent pas",
    ackLabel: "Je comprends que si j'oublie cette phrase, personne, pas même morvanith, ne pourra récupérer mes données dans le cloud.",
    wrongPassphrase: "Phrase secrète incorrecte",
    enableFailed: "Impossible d'activer. Réessaie.",
    unreachable: "Impossible de joindre le serveur. Vérifie ta connexion et réessaie.",
    actionFailed: "Un problème est survenu. Réessaie.",
    alreadyOn: "La confidentialité renforcée est déjà active. Ferme ceci et saisis ta phrase secrète pour continuer la synchronisation.",
    cancel: "Annuler",
  },
  es: {
    modes: {
      enable: {
        title: "Privacidad adicional",
        desc: "Cierra tus datos con una frase de acceso que solo tú conoces. Ni siquiera nosotros podremos leerlos. Tus otros dispositivos te la pedirán una vez.",
        submit: "Activar",
        busy: "Activando...",
      },
      unlock: {
        title: "Escribe tu frase de acceso",
        desc: "Tus datos están cerrados con una frase de acceso. Escríbela para seguir sincronizando.",
        submit: "Desbloquear",
        busy: "Desbloqueando...",
      },
      disable: {
        title: "Desactivar la privacidad adicional",
        desc: "Escribe tu frase de acceso para confirmar. Después, la recuperación vuelve a ser posible y recuperamos el acceso técnico a tus datos.",
        submit: "Desactivar",
        busy: "Desactivando...",
      },
    },
    passwordPlaceholder: "Frase de acceso",
    confirmPlaceholder: "Confirma la frase de acceso",
    tooShort: (n) => `Debe tener al menos ${n} caracteres`,
    mismatch: "Las frases no coinciden",
    ackLabel: "Entiendo que si olvido esta frase, nadie, ni siquiera morvanith, podrá recuperar mis datos en la nube.",
    wrongPassphrase: "Frase de acceso incorrecta",
    enableFailed: "No se pudo activar. Inténtalo de nuevo.",
    unreachable: "No se puede contactar con el servidor. Revisa tu conexión e inténtalo de nuevo.",
    actionFailed: "Algo salió mal. Inténtalo de nuevo.",
    alreadyOn: "La privacidad adicional ya está activada. Cierra esto y escribe tu frase de acceso para seguir sincronizando.",
    cancel: "Cancelar",
  },
};
