// Texts of the Google Calendar sections of the settings and of the calendar list.
import type { Locale } from "@/lib/languages";

export interface GoogleSectionTexts {
  googleCalendar: string;
  googleCalendarDesc: string;
  notConnected: string;
  googleCalendarNotConfigured: string;
  connect: string;
  connecting: string;
  reconnect: string;
  disconnect: string;
  connectedAs: (email: string) => string;
  googleAuthCancelled: string;
  googleAuthFailed: string;
  syncNow: string;
  syncing: string;
  syncDone: string;
  syncFailed: string;
  googleExpired: string;
  googleSignInToUse: string;
  googleSignInToKeep: string;
  googleNeedsAccount: string;
  googleSignIn: string;
  googleReconnectAfterUpdate: string;
  calendarsSection: string;
  calendarsSectionDesc: string;
  primaryCalendarLabel: string;
  calendarAdded: (name: string) => string;
  addCalendarAction: string;
  removeCalendarAction: string;
  createCalendarPlaceholder: string;
  createCalendarAction: string;
}

export const GOOGLE_SECTION_TEXT: Readonly<Record<Locale, GoogleSectionTexts>> = {
  en: {
    googleCalendar: "Google Calendar",
    googleCalendarDesc: "Connect to read and write events",
    notConnected: "Not connected",
    googleCalendarNotConfigured: "Google Calendar is not available in this version.",
    connect: "Connect",
    connecting: "Connecting...",
    reconnect: "Reconnect",
    disconnect: "Disconnect",
    connectedAs: (email) => `Connected as ${email}`,
    googleAuthCancelled: "Connection cancelled",
    googleAuthFailed: "Could not connect to Google Calendar",
    syncNow: "Sync now",
    syncing: "Syncing...",
    syncDone: "Synced with Google Calendar",
    syncFailed: "Google Calendar did not respond. Try reconnecting it",
    googleExpired: "Google Calendar access expired",
    googleSignInToUse: "Sign in to use Google Calendar",
    googleSignInToKeep: "Sign in to keep Google Calendar",
    googleNeedsAccount: "Google Calendar connects to your morvanith account, so one connection works on all your devices.",
    googleSignIn: "Sign in",
    googleReconnectAfterUpdate: "Reconnect Google Calendar so it works on all your devices",
    calendarsSection: "Calendars",
    calendarsSectionDesc: "Connect specific Google calendars to route blocks to, or create a new one.",
    primaryCalendarLabel: "Primary calendar",
    calendarAdded: (name) => `${name} added`,
    addCalendarAction: "Add to app",
    removeCalendarAction: "Remove",
    createCalendarPlaceholder: "New calendar name",
    createCalendarAction: "Create",
  },
  ru: {
    googleCalendar: "Google Календарь",
    googleCalendarDesc: "Подключите, чтобы читать и записывать события",
    notConnected: "Не подключён",
    googleCalendarNotConfigured: "Google Календарь недоступен в этой версии.",
    connect: "Подключить",
    connecting: "Подключение...",
    reconnect: "Переподключить",
    disconnect: "Отключить",
    connectedAs: (email) => `Подключено: ${email}`,
    googleAuthCancelled: "Подключение отменено",
    googleAuthFailed: "Не удалось подключиться к Google Календарю",
    syncNow: "Синхронизировать",
    syncing: "Синхронизация...",
    syncDone: "Синхронизировано с Google Календарём",
    syncFailed: "Google Календарь не ответил. Попробуйте переподключить его",
    googleExpired: "Доступ к Google Календарю истёк",
    googleSignInToUse: "Войдите, чтобы пользоваться Google Календарём",
    googleSignInToKeep: "Войдите, чтобы сохранить Google Календарь",
    googleNeedsAccount: "Google Календарь привязывается к аккаунту morvanith, поэтому одно подключение работает на всех ваших устройствах.",
    googleSignIn: "Войти",
    googleReconnectAfterUpdate: "Переподключите Google Календарь, чтобы он работал на всех устройствах",
    calendarsSection: "Календари",
    calendarsSectionDesc: "Подключите нужные календари Google, чтобы отправлять в них блоки, или создайте новый.",
    primaryCalendarLabel: "Основной календарь",
    calendarAdded: (name) => `«${name}» добавлен`,
    addCalendarAction: "Добавить",
    removeCalendarAction: "Убрать",
    createCalendarPlaceholder: "Название нового календаря",
    createCalendarAction: "Создать",
  },
  uk: {
    googleCalendar: "Google Календар",
    googleCalendarDesc: "Підключіть, щоб читати й записувати події",
    notConnected: "Не підключено",
    googleCalendarNotConfigured: "Google Календар недоступний у цій версії.",
    connect: "Підключити",
    connecting: "Підключення...",
    reconnect: "Перепідключити",
    disconnect: "Відключити",
    connectedAs: (email) => `Підключено: ${email}`,
    googleAuthCancelled: "Підключення скасовано",
    googleAuthFailed: "Не вдалося підключитися до Google Календаря",
    syncNow: "Синхронізувати",
    syncing: "Синхронізація...",
    syncDone: "Синхронізовано з Google Календарем",
    syncFailed: "Google Календар не відповів. Спробуйте перепідключити його",
    googleExpired: "Доступ до Google Календаря минув",
    googleSignInToUse: "Увійдіть, щоб користуватися Google Календарем",
    googleSignInToKeep: "Увійдіть, щоб зберегти Google Календар",
    googleNeedsAccount: "Google Календар прив'язується до акаунта morvanith, тож одне підключення працює на всіх ваших пристроях.",
    googleSignIn: "Увійти",
    googleReconnectAfterUpdate: "Перепідключіть Google Календар, щоб він працював на всіх пристроях",
    calendarsSection: "Календарі",
    calendarsSectionDesc: "Підключіть потрібні календарі Google, щоб надсилати до них блоки, або створіть новий.",
    primaryCalendarLabel: "Основний календар",
    calendarAdded: (name) => `«${name}» додано`,
    addCalendarAction: "Додати",
    removeCalendarAction: "Прибрати",
    createCalendarPlaceholder: "Назва нового календаря",
    createCalendarAction: "Створити",
  },
  ro: {
    googleCalendar: "Google Calendar",
    googleCalendarDesc: "Conectează-l ca să citești și să scrii evenimente",
    notConnected: "Neconectat",
    googleCalendarNotConfigured: "Google Calendar nu este disponibil în această versiune.",
    connect: "Conectează",
    connecting: "Se conectează...",
    reconnect: "Reconectează",
    disconnect: "Deconectează",
    connectedAs: (email) => `Conectat ca ${email}`,
    googleAuthCancelled: "Conectare anulată",
    googleAuthFailed: "Nu s-a putut conecta la Google Calendar",
    syncNow: "Sincronizează acum",
    syncing: "Se sincronizează...",
    syncDone: "Sincronizat cu Google Calendar",
    syncFailed: "Google Calendar nu a răspuns. Încearcă să-l reconectezi",
    googleExpired: "Accesul la Google Calendar a expirat",
    googleSignInToUse: "Autentifică-te ca să folosești Google Calendar",
    googleSignInToKeep: "Autentifică-te ca să păstrezi Google Calendar",
    googleNeedsAccount: "Google Calendar se leagă de contul tău morvanith, așa că o singură conectare funcționează pe toate dispozitivele tale.",
    googleSignIn: "Autentificare",
    googleReconnectAfterUpdate: "Reconectează Google Calendar ca să funcționeze pe toate dispozitivele tale",
    calendarsSection: "Calendare",
    calendarsSectionDesc: "Conectează calendarele Google în care vrei să trimiți blocuri sau creează unul nou.",
    primaryCalendarLabel: "Calendarul principal",
    calendarAdded: (name) => `«${name}» a fost adăugat`,
    addCalendarAction: "Adaugă",
    removeCalendarAction: "Elimină",
    createCalendarPlaceholder: "Numele calendarului nou",
    createCalendarAction: "Creează",
  },
  de: {
    googleCalendar: "Google Kalender",
    googleCalendarDesc: "Verbinden, um Termine zu lesen und zu schreiben",
    notConnected: "Nicht verbunden",
    googleCalendarNotConfigured: "Google Kalender ist in dieser Version nicht verfügbar.",
    connect: "Verbinden",
    connecting: "Verbinde...",
    reconnect: "Neu verbinden",
    disconnect: "Trennen",
    connectedAs: (email) => `Verbunden als ${email}`,
    googleAuthCancelled: "Verbindung abgebrochen",
    googleAuthFailed: "Verbindung mit Google Kalender fehlgeschlagen",
    syncNow: "Jetzt synchronisieren",
    syncing: "Synchronisiere...",
    syncDone: "Mit Google Kalender synchronisiert",
    syncFailed: "Google Kalender hat nicht geantwortet. Versuche, ihn neu zu verbinden",
    googleExpired: "Zugriff auf Google Kalender abgelaufen",
    googleSignInToUse: "Melde dich an, um Google Kalender zu nutzen",
    googleSignInToKeep: "Melde dich an, um Google Kalender zu behalten",
    googleNeedsAccount: "Google Kalender wird mit deinem morvanith-Konto verbunden, damit eine Verbindung auf all deinen Geräten gilt.",
    googleSignIn: "Anmelden",
    googleReconnectAfterUpdate: "Verbinde Google Kalender neu, damit er auf all deinen Geräten funktioniert",
    calendarsSection: "Kalender",
    calendarsSectionDesc: "Verbinde einzelne Google-Kalender, in die Blöcke gehen sollen, oder lege einen neuen an.",
    primaryCalendarLabel: "Hauptkalender",
    calendarAdded: (name) => `»${name}« hinzugefügt`,
    addCalendarAction: "Hinzufügen",
    removeCalendarAction: "Entfernen",
    createCalendarPlaceholder: "Name des neuen Kalenders",
    createCalendarAction: "Anlegen",
  },
  fr: {
    googleCalendar: "Google Agenda",
    googleCalendarDesc: "Connecte-le pour lire et écrire des événements",
    notConnected: "Non connecté",
    googleCalendarNotConfigured: "Google Agenda n'est pas disponible dans cette version.",
    connect: "Connecter",
    connecting: "Connexion...",
    reconnect: "Reconnecter",
    disconnect: "Déconnecter",
    connectedAs: (email) => `Connecté en tant que ${email}`,
    googleAuthCancelled: "Connexion annulée",
    googleAuthFailed: "Impossible de se connecter à Google Agenda",
    syncNow: "Synchroniser",
    syncing: "Synchronisation...",
    syncDone: "Synchronisé avec Google Agenda",
    syncFailed: "Google Agenda n'a pas répondu. Essaie de le reconnecter",
    googleExpired: "L'accès à Google Agenda a expiré",
    googleSignInToUse: "Connecte-toi pour utiliser Google Agenda",
    googleSignInToKeep: "Connecte-toi pour garder Google Agenda",
    googleNeedsAccount: "Google Agenda se relie à ton compte morvanith : une seule connexion sert sur tous tes appareils.",
    googleSignIn: "Se connecter",
    googleReconnectAfterUpdate: "Reconnecte Google Agenda pour qu'il fonctionne sur tous tes appareils",
    calendarsSection: "Agendas",
    calendarsSectionDesc: "Relie les agendas Google où envoyer tes blocs, ou crées-en un nouveau.",
    primaryCalendarLabel: "Agenda principal",
    calendarAdded: (name) => `« ${name} » ajouté`,
    addCalendarAction: "Ajouter",
    removeCalendarAction: "Retirer",
    createCalendarPlaceholder: "Nom du nouvel agenda",
    createCalendarAction: "Créer",
  },
  es: {
    googleCalendar: "Google Calendar",
    googleCalendarDesc: "Conéctalo para leer y escribir eventos",
    notConnected: "Sin conectar",
    googleCalendarNotConfigured: "Google Calendar no está disponible en esta versión.",
    connect: "Conectar",
    connecting: "Conectando...",
    reconnect: "Volver a conectar",
    disconnect: "Desconectar",
    connectedAs: (email) => `Conectado como ${email}`,
    googleAuthCancelled: "Conexión cancelada",
    googleAuthFailed: "No se pudo conectar con Google Calendar",
    syncNow: "Sincronizar ahora",
    syncing: "Sincronizando...",
    syncDone: "Sincronizado con Google Calendar",
    syncFailed: "Google Calendar no respondió. Prueba a volver a conectarlo",
    googleExpired: "El acceso a Google Calendar ha caducado",
    googleSignInToUse: "Inicia sesión para usar Google Calendar",
    googleSignInToKeep: "Inicia sesión para conservar Google Calendar",
    googleNeedsAccount: "Google Calendar se vincula a tu cuenta de morvanith, así que una sola conexión sirve en todos tus dispositivos.",
    googleSignIn: "Iniciar sesión",
    googleReconnectAfterUpdate: "Vuelve a conectar Google Calendar para que funcione en todos tus dispositivos",
    calendarsSection: "Calendarios",
    calendarsSectionDesc: "Conecta los calendarios de Google a los que enviar bloques, o crea uno nuevo.",
    primaryCalendarLabel: "Calendario principal",
    calendarAdded: (name) => `«${name}» añadido`,
    addCalendarAction: "Añadir",
    removeCalendarAction: "Quitar",
    createCalendarPlaceholder: "Nombre del calendario nuevo",
    createCalendarAction: "Crear",
  },
};

export type DeleteOutcomeKey = "primary" | "notOwner" | "expired" | "rateLimited" | "notFound" | "failed" | "unknown";

export interface CalendarListTexts extends Record<DeleteOutcomeKey, string> {
  defaultMark: string;
  makeDefaultMark: string;
  makeDefault: (name: string) => string;
  isDefault: (name: string) => string;
  options: (name: string) => string;
  removeHint: string;
  remove: string;
  deleteInGoogle: string;
  cancel: string;
  confirmTitle: (name: string) => string;
  confirmBody: string;
  confirmDelete: string;
}

export const CALENDAR_LIST_TEXT: Readonly<Record<Locale, CalendarListTexts>> = {
  en: {
    defaultMark: "Default",
    makeDefaultMark: "Make default",
    makeDefault: (name) => `Add new blocks to ${name}`,
    isDefault: (name) => `New blocks go to ${name}`,
    options: (name) => `Options for ${name}`,
    removeHint:
      "Removing takes this calendar and the events imported from it out of morvanith on all your devices (events imported by version 0.1.3 or earlier stay). The calendar stays in Google.",
    remove: "Remove from morvanith",
    deleteInGoogle: "Delete in Google...",
    cancel: "Cancel",
    confirmTitle: (name) => `Delete "${name}" in Google Calendar?`,
    confirmBody:
      "This deletes the calendar and all of its events in Google Calendar, for everyone who has access to it. It cannot be undone. Blocks you made in morvanith stay, outside any calendar, and no longer sync with Google.",
    confirmDelete: "Delete calendar",
    notOwner: "Only the calendar's owner can delete it in Google. You can remove it from morvanith instead.",
    primary: "Your primary Google calendar cannot be deleted.",
    expired: "Google Calendar access expired. Reconnect it in Settings.",
    failed: "Couldn't delete the calendar in Google. Nothing was deleted there.",
    notFound: "This calendar isn't in the Google account connected on this device, so nothing was deleted in Google. You can remove it from morvanith instead.",
    rateLimited: "Google asked to slow down. Nothing was deleted; try again in a minute.",
    unknown: "Google didn't confirm the deletion, so it may or may not have happened. Check Google Calendar; you can remove the calendar from morvanith here.",
  },
  ru: {
    defaultMark: "По умолчанию",
    makeDefaultMark: "Сделать основным",
    makeDefault: (name) => `Добавлять новые блоки в ${name}`,
    isDefault: (name) => `Новые блоки попадают в ${name}`,
    options: (name) => `Настройки календаря ${name}`,
    removeHint:
      "Календарь и импортированные из него события исчезнут из morvanith на всех ваших устройствах (события, импортированные версией 0.1.3 или раньше, останутся). В Google календарь останется.",
    remove: "Убрать из morvanith",
    deleteInGoogle: "Удалить в Google...",
    cancel: "Отмена",
    confirmTitle: (name) => `Удалить «${name}» в Google Календаре?`,
    confirmBody:
      "Календарь и все его события будут удалены в Google Календаре для всех, у кого есть к нему доступ. Это нельзя отменить. Блоки, созданные в morvanith, останутся вне календарей и больше не будут синхронизироваться с Google.",
    confirmDelete: "Удалить календарь",
    notOwner: "Удалить календарь в Google может только его владелец. Вместо этого его можно убрать из morvanith.",
    primary: "Основной календарь Google удалить нельзя.",
    expired: "Доступ к Google Календарю истёк. Переподключите его в настройках.",
    failed: "Не удалось удалить календарь в Google. Там ничего не удалено.",
    notFound: "Этого календаря нет в аккаунте Google, подключённом на этом устройстве, поэтому в Google ничего не удалено. Вместо этого его можно убрать из morvanith.",
    rateLimited: "Google просит сбавить темп. Ничего не удалено; попробуйте через минуту.",
    unknown: "Google не подтвердил удаление, поэтому неизвестно, произошло ли оно. Проверьте Google Календарь; убрать календарь из morvanith можно здесь.",
  },
  uk: {
    defaultMark: "За замовчуванням",
    makeDefaultMark: "Зробити основним",
    makeDefault: (name) => `Додавати нові блоки до ${name}`,
    isDefault: (name) => `Нові блоки потрапляють до ${name}`,
    options: (name) => `Налаштування календаря ${name}`,
    removeHint:
      "Календар та імпортовані з нього події зникнуть з morvanith на всіх ваших пристроях (події, імпортовані версією 0.1.3 або раніше, залишаться). У Google календар залишиться.",
    remove: "Прибрати з morvanith",
    deleteInGoogle: "Видалити в Google...",
    cancel: "Скасувати",
    confirmTitle: (name) => `Видалити «${name}» у Google Календарі?`,
    confirmBody:
      "Календар і всі його події буде видалено в Google Календарі для всіх, хто має до нього доступ. Це не можна скасувати. Блоки, створені в morvanith, залишаться поза календарями й більше не синхронізуватимуться з Google.",
    confirmDelete: "Видалити календар",
    notOwner: "Видалити календар у Google може лише його власник. Натомість його можна прибрати з morvanith.",
    primary: "Основний календар Google видалити не можна.",
    expired: "Доступ до Google Календаря минув. Перепідключіть його в налаштуваннях.",
    failed: "Не вдалося видалити календар у Google. Там нічого не видалено.",
    notFound: "Цього календаря немає в акаунті Google, підключеному на цьому пристрої, тож у Google нічого не видалено. Натомість його можна прибрати з morvanith.",
    rateLimited: "Google просить пригальмувати. Нічого не видалено; спробуйте за хвилину.",
    unknown: "Google не підтвердив видалення, тож невідомо, чи воно відбулося. Перевірте Google Календар; прибрати календар з morvanith можна тут.",
  },
  ro: {
    defaultMark: "Implicit",
    makeDefaultMark: "Fă-l implicit",
    makeDefault: (name) => `Adaugă blocurile noi în ${name}`,
    isDefault: (name) => `Blocurile noi merg în ${name}`,
    options: (name) => `Opțiuni pentru ${name}`,
    removeHint:
      "Eliminarea scoate acest calendar și evenimentele importate din el din morvanith pe toate dispozitivele tale (evenimentele importate de versiunea 0.1.3 sau mai veche rămân). Calendarul rămâne în Google.",
    remove: "Elimină din morvanith",
    deleteInGoogle: "Șterge în Google...",
    cancel: "Anulează",
    confirmTitle: (name) => `Ștergi «${name}» în Google Calendar?`,
    confirmBody:
      "Se șterg calendarul și toate evenimentele lui în Google Calendar, pentru toți cei care au acces la el. Acțiunea nu poate fi anulată. Blocurile create în morvanith rămân, în afara oricărui calendar, și nu se mai sincronizează cu Google.",
    confirmDelete: "Șterge calendarul",
    notOwner: "Doar proprietarul calendarului îl poate șterge în Google. Îl poți elimina din morvanith în schimb.",
    primary: "Calendarul tău principal Google nu poate fi șters.",
    expired: "Accesul la Google Calendar a expirat. Reconectează-l din Setări.",
    failed: "Calendarul nu a putut fi șters în Google. Nu s-a șters nimic acolo.",
    notFound: "Acest calendar nu se află în contul Google conectat pe acest dispozitiv, așa că nu s-a șters nimic în Google. Îl poți elimina din morvanith în schimb.",
    rateLimited: "Google a cerut o pauză. Nu s-a șters nimic; încearcă din nou peste un minut.",
    unknown: "Google nu a confirmat ștergerea, așa că nu se știe dacă a avut loc. Verifică Google Calendar; poți elimina calendarul din morvanith de aici.",
  },
  de: {
    defaultMark: "Standard",
    makeDefaultMark: "Als Standard",
    makeDefault: (name) => `Neue Blöcke in ${name} anlegen`,
    isDefault: (name) => `Neue Blöcke landen in ${name}`,
    options: (name) => `Optionen für ${name}`,
    removeHint:
      "Beim Entfernen verschwinden dieser Kalender und die daraus importierten Termine auf all deinen Geräten aus morvanith (Termine, die Version 0.1.3 oder älter importiert hat, bleiben). In Google bleibt der Kalender erhalten.",
    remove: "Aus morvanith entfernen",
    deleteInGoogle: "In Google löschen...",
    cancel: "Abbrechen",
    confirmTitle: (name) => `»${name}« in Google Kalender löschen?`,
    confirmBody:
      "Damit werden der Kalender und alle seine Termine in Google Kalender gelöscht, für alle, die Zugriff darauf haben. Das lässt sich nicht rückgängig machen. Blöcke, die du in morvanith angelegt hast, bleiben ohne Kalender erhalten und werden nicht mehr mit Google abgeglichen.",
    confirmDelete: "Kalender löschen",
    notOwner: "Nur der Eigentümer kann den Kalender in Google löschen. Du kannst ihn stattdessen aus morvanith entfernen.",
    primary: "Dein Google-Hauptkalender kann nicht gelöscht werden.",
    expired: "Zugriff auf Google Kalender abgelaufen. Verbinde ihn in den Einstellungen neu.",
    failed: "Der Kalender konnte in Google nicht gelöscht werden. Dort wurde nichts gelöscht.",
    notFound: "Dieser Kalender gehört nicht zu dem Google-Konto, das auf diesem Gerät verbunden ist, daher wurde in Google nichts gelöscht. Du kannst ihn stattdessen aus morvanith entfernen.",
    rateLimited: "Google bittet um eine Pause. Es wurde nichts gelöscht; versuche es in einer Minute noch einmal.",
    unknown: "Google hat das Löschen nicht bestätigt; ob es geschehen ist, ist unklar. Sieh in Google Kalender nach; aus morvanith kannst du den Kalender hier entfernen.",
  },
  fr: {
    defaultMark: "Par défaut",
    makeDefaultMark: "Définir par défaut",
    makeDefault: (name) => `Ajouter les nouveaux blocs à ${name}`,
    isDefault: (name) => `Les nouveaux blocs vont dans ${name}`,
    options: (name) => `Options de ${name}`,
    removeHint:
      "Retirer cet agenda l'enlève de morvanith sur tous tes appareils, avec les événements importés depuis lui (ceux importés par la version 0.1.3 ou antérieure restent). L'agenda reste dans Google.",
    remove: "Retirer de morvanith",
    deleteInGoogle: "Supprimer dans Google...",
    cancel: "Annuler",
    confirmTitle: (name) => `Supprimer « ${name} » dans Google Agenda ?`,
    confirmBody:
      "L'agenda et tous ses événements seront supprimés dans Google Agenda, pour toutes les personnes qui y ont accès. C'est irréversible. Les blocs créés dans morvanith restent, hors de tout agenda, et ne se synchronisent plus avec Google.",
    confirmDelete: "Supprimer l'agenda",
    notOwner: "Seul le propriétaire de l'agenda peut le supprimer dans Google. Tu peux plutôt le retirer de morvanith.",
    primary: "Ton agenda Google principal ne peut pas être supprimé.",
    expired: "L'accès à Google Agenda a expiré. Reconnecte-le dans les Réglages.",
    failed: "Impossible de supprimer l'agenda dans Google. Rien n'y a été supprimé.",
    notFound: "Cet agenda n'est pas dans le compte Google connecté sur cet appareil, donc rien n'a été supprimé dans Google. Tu peux plutôt le retirer de morvanith.",
    rateLimited: "Google demande de ralentir. Rien n'a été supprimé ; réessaie dans une minute.",
    unknown: "Google n'a pas confirmé la suppression : elle a peut-être eu lieu, peut-être pas. Vérifie dans Google Agenda ; tu peux retirer l'agenda de morvanith ici.",
  },
  es: {
    defaultMark: "Predeterminado",
    makeDefaultMark: "Predeterminar",
    makeDefault: (name) => `Añadir los bloques nuevos a ${name}`,
    isDefault: (name) => `Los bloques nuevos van a ${name}`,
    options: (name) => `Opciones de ${name}`,
    removeHint:
      "Al quitarlo, este calendario y los eventos importados de él desaparecen de morvanith en todos tus dispositivos (los eventos importados por la versión 0.1.3 o anterior se quedan). El calendario sigue en Google.",
    remove: "Quitar de morvanith",
    deleteInGoogle: "Eliminar en Google...",
    cancel: "Cancelar",
    confirmTitle: (name) => `¿Eliminar «${name}» en Google Calendar?`,
    confirmBody:
      "Se eliminarán el calendario y todos sus eventos en Google Calendar, para todas las personas con acceso. No se puede deshacer. Los bloques que creaste en morvanith se quedan, fuera de cualquier calendario, y dejan de sincronizarse con Google.",
    confirmDelete: "Eliminar calendario",
    notOwner: "Solo el propietario del calendario puede eliminarlo en Google. Puedes quitarlo de morvanith en su lugar.",
    primary: "Tu calendario principal de Google no se puede eliminar.",
    expired: "El acceso a Google Calendar ha caducado. Vuelve a conectarlo en Ajustes.",
    failed: "No se pudo eliminar el calendario en Google. No se eliminó nada allí.",
    notFound: "Este calendario no está en la cuenta de Google conectada en este dispositivo, así que no se eliminó nada en Google. Puedes quitarlo de morvanith en su lugar.",
    rateLimited: "Google pidió ir más despacio. No se eliminó nada; inténtalo de nuevo en un minuto.",
    unknown: "Google no confirmó la eliminación, así que puede que se haya hecho o no. Revisa Google Calendar; puedes quitar el calendario de morvanith aquí.",
  },
};

export interface RefreshTexts {
  refresh: string;
  refreshing: string;
  expired: string;
  failed: string;
}

/** The schedule's refresh control and its failure toasts. */
export const GOOGLE_REFRESH_TEXT: Readonly<Record<Locale, RefreshTexts>> = {
  en: {
    refresh: "Refresh from Google Calendar",
    refreshing: "Refreshing from Google Calendar",
    expired: "Google Calendar access expired. Reconnect it in Settings",
    failed: "Couldn't refresh from Google Calendar. Try again",
  },
  ru: {
    refresh: "Обновить из Google Календаря",
    refreshing: "Обновление из Google Календаря",
    expired: "Доступ к Google Календарю истёк. Переподключите его в настройках",
    failed: "Не удалось обновить из Google Календаря. Попробуйте ещё раз",
  },
  uk: {
    refresh: "Оновити з Google Календаря",
    refreshing: "Оновлення з Google Календаря",
    expired: "Доступ до Google Календаря минув. Перепідключіть його в налаштуваннях",
    failed: "Не вдалося оновити з Google Календаря. Спробуйте ще раз",
  },
  ro: {
    refresh: "Reîmprospătează din Google Calendar",
    refreshing: "Se reîmprospătează din Google Calendar",
    expired: "Accesul la Google Calendar a expirat. Reconectează-l din Setări",
    failed: "Nu s-a putut reîmprospăta din Google Calendar. Încearcă din nou",
  },
  de: {
    refresh: "Aus Google Kalender aktualisieren",
    refreshing: "Aktualisiere aus Google Kalender",
    expired: "Zugriff auf Google Kalender abgelaufen. Verbinde ihn in den Einstellungen neu",
    failed: "Aktualisieren aus Google Kalender fehlgeschlagen. Versuche es noch einmal",
  },
  fr: {
    refresh: "Actualiser depuis Google Agenda",
    refreshing: "Actualisation depuis Google Agenda",
    expired: "L'accès à Google Agenda a expiré. Reconnecte-le dans les Réglages",
    failed: "Impossible d'actualiser depuis Google Agenda. Réessaie",
  },
  es: {
    refresh: "Actualizar desde Google Calendar",
    refreshing: "Actualizando desde Google Calendar",
    expired: "El acceso a Google Calendar ha caducado. Vuelve a conectarlo en Ajustes",
    failed: "No se pudo actualizar desde Google Calendar. Inténtalo de nuevo",
  },
};

/** What the user is told, once, when Google refuses a change for good. */
export interface RefusalTexts {
  /** An edit: the block shows Google's version again. */
  update: (title: string) => string;
  /** A new block: it stays in morvanith, outside the calendar. */
  insert: (title: string) => string;
  /** A deletion: the event stays in Google and shows again. */
  delete: (title: string) => string;
}

export const GOOGLE_REFUSAL_TEXT: Readonly<Record<Locale, RefusalTexts>> = {
  en: {
    update: (t) => `Google Calendar did not accept the change to "${t}". It shows Google's version again`,
    insert: (t) => `Google Calendar did not accept "${t}". It stays in morvanith, outside the calendar`,
    delete: (t) => `Google Calendar did not let "${t}" be deleted. It shows again`,
  },
  ru: {
    update: (t) => `Google Календарь не принял изменение «${t}». Снова показана версия из Google`,
    insert: (t) => `Google Календарь не принял «${t}». Блок остаётся в morvanith, вне календаря`,
    delete: (t) => `Google Календарь не позволил удалить «${t}». Блок снова показан`,
  },
  uk: {
    update: (t) => `Google Календар не прийняв зміну «${t}». Знову показано версію з Google`,
    insert: (t) => `Google Календар не прийняв «${t}». Блок залишається в morvanith, поза календарем`,
    delete: (t) => `Google Календар не дозволив видалити «${t}». Блок знову показано`,
  },
  ro: {
    update: (t) => `Google Calendar nu a acceptat modificarea „${t}”. Se afișează din nou versiunea din Google`,
    insert: (t) => `Google Calendar nu a acceptat „${t}”. Rămâne în morvanith, în afara calendarului`,
    delete: (t) => `Google Calendar nu a permis ștergerea „${t}”. Se afișează din nou`,
  },
  de: {
    update: (t) => `Google Kalender hat die Änderung an „${t}“ nicht angenommen. Es zeigt wieder die Fassung aus Google`,
    insert: (t) => `Google Kalender hat „${t}“ nicht angenommen. Es bleibt in morvanith, außerhalb des Kalenders`,
    delete: (t) => `Google Kalender hat das Löschen von „${t}“ nicht zugelassen. Es wird wieder angezeigt`,
  },
  fr: {
    update: (t) => `Google Agenda n'a pas accepté la modification de « ${t} ». La version de Google s'affiche à nouveau`,
    insert: (t) => `Google Agenda n'a pas accepté « ${t} ». Il reste dans morvanith, hors de l'agenda`,
    delete: (t) => `Google Agenda n'a pas permis de supprimer « ${t} ». Il s'affiche à nouveau`,
  },
  es: {
    update: (t) => `Google Calendar no aceptó el cambio de «${t}». Vuelve a mostrarse la versión de Google`,
    insert: (t) => `Google Calendar no aceptó «${t}». Se queda en morvanith, fuera del calendario`,
    delete: (t) => `Google Calendar no permitió eliminar «${t}». Vuelve a mostrarse`,
  },
};
