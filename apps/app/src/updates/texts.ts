// What the update card and the install card say, in the seven interface languages.
import type { Locale } from "@/lib/languages";

export type UpdateCopy = {
  ready: (version: string) => string;
  subtitle: string;
  update: string;
  downloading: string;
  installing: string;
  restart: string;
  restartHint: string;
  restartFailed: string;
  failed: string;
  installFailed: string;
  retry: string;
};

export const UPDATE_COPY: Readonly<Record<Locale, UpdateCopy>> = {
  en: {
    ready: (v) => `Version ${v} is ready`,
    subtitle: "Updating takes about a minute",
    update: "Update",
    downloading: "Downloading update...",
    installing: "Installing...",
    restart: "Restart",
    restartHint: "Restart to finish updating",
    restartFailed: "Could not restart. Try again",
    failed: "Download failed",
    installFailed: "Installation failed",
    retry: "Try again",
  },
  ru: {
    ready: (v) => `Версия ${v} готова`,
    subtitle: "Обновление займёт около минуты",
    update: "Обновить",
    downloading: "Загрузка обновления...",
    installing: "Установка...",
    restart: "Перезапустить",
    restartHint: "Перезапусти, чтобы завершить обновление",
    restartFailed: "Не удалось перезапустить. Попробуй ещё раз",
    failed: "Не удалось загрузить",
    installFailed: "Не удалось установить",
    retry: "Повторить",
  },
  uk: {
    ready: (v) => `Версія ${v} готова`,
    subtitle: "Оновлення триває близько хвилини",
    update: "Оновити",
    downloading: "Завантаження оновлення...",
    installing: "Встановлення...",
    restart: "Перезапустити",
    restartHint: "Перезапусти, щоб завершити оновлення",
    restartFailed: "Не вдалося перезапустити. Спробуй ще раз",
    failed: "Не вдалося завантажити",
    installFailed: "Не вдалося встановити",
    retry: "Спробувати ще раз",
  },
  ro: {
    ready: (v) => `Versiunea ${v} este gata`,
    subtitle: "Actualizarea durează cam un minut",
    update: "Actualizează",
    downloading: "Se descarcă actualizarea...",
    installing: "Se instalează...",
    restart: "Repornește",
    restartHint: "Repornește ca să termini actualizarea",
    restartFailed: "Nu s-a putut reporni. Încearcă din nou",
    failed: "Descărcarea a eșuat",
    installFailed: "Instalarea a eșuat",
    retry: "Încearcă din nou",
  },
  de: {
    ready: (v) => `Version ${v} ist bereit`,
    subtitle: "Das Update dauert etwa eine Minute",
    update: "Aktualisieren",
    downloading: "Update wird geladen...",
    installing: "Wird installiert...",
    restart: "Neu starten",
    restartHint: "Neu starten, um das Update abzuschließen",
    restartFailed: "Neustart fehlgeschlagen. Versuch es noch einmal",
    failed: "Download fehlgeschlagen",
    installFailed: "Installation fehlgeschlagen",
    retry: "Erneut versuchen",
  },
  fr: {
    ready: (v) => `La version ${v} est prête`,
    subtitle: "La mise à jour prend environ une minute",
    update: "Mettre à jour",
    downloading: "Téléchargement de la mise à jour...",
    installing: "Installation...",
    restart: "Redémarrer",
    restartHint: "Redémarre pour terminer la mise à jour",
    restartFailed: "Impossible de redémarrer. Réessaie",
    failed: "Échec du téléchargement",
    installFailed: "Échec de l’installation",
    retry: "Réessayer",
  },
  es: {
    ready: (v) => `La versión ${v} está lista`,
    subtitle: "La actualización tarda alrededor de un minuto",
    update: "Actualizar",
    downloading: "Descargando actualización...",
    installing: "Instalando...",
    restart: "Reiniciar",
    restartHint: "Reinicia para terminar de actualizar",
    restartFailed: "No se pudo reiniciar. Inténtalo de nuevo",
    failed: "Error en la descarga",
    installFailed: "Error en la instalación",
    retry: "Reintentar",
  },
};

export type InstallCopy = {
  iosTitle: string;
  androidTitle: string;
  desktopTitle: string;
  /** "{icon}" stands where the share symbol is drawn. */
  iosShare: string;
  /** "{icon}" stands where the add symbol is drawn. */
  iosAdd: string;
  remindersIos: string;
  androidChoice: string;
  androidWeb: string;
  androidApk: string;
  mac: string;
  windows: string;
  linux: string;
  download: string;
  downloadApk: string;
  installWeb: string;
  dismiss: string;
};

export const INSTALL_COPY: Readonly<Record<Locale, InstallCopy>> = {
  en: {
    iosTitle: "Add morvanith to your Home Screen",
    androidTitle: "Install morvanith",
    desktopTitle: "Get the desktop app",
    iosShare: "Tap {icon} (Share)",
    iosAdd: "Then choose {icon} Add to Home Screen",
    remindersIos: "Reminders work only in the Home Screen app.",
    androidChoice: "Install the web app, or get the Android app (APK).",
    androidWeb: "Browser menu, then Install app or Add to Home screen.",
    androidApk: "Or get the Android app (APK); your phone may ask to allow the install.",
    mac: "morvanith for macOS, in its own window.",
    windows: "morvanith for Windows, in its own window.",
    linux: "morvanith for Linux (AppImage), in its own window.",
    download: "Download",
    downloadApk: "Download APK",
    installWeb: "Install web app",
    dismiss: "Dismiss",
  },
  ru: {
    iosTitle: "Добавь morvanith на экран «Домой»",
    androidTitle: "Установи morvanith",
    desktopTitle: "Приложение для компьютера",
    iosShare: "Нажми {icon} (Поделиться)",
    iosAdd: "Затем выбери {icon} «На экран „Домой“»",
    remindersIos: "Напоминания работают только в приложении с экрана «Домой».",
    androidChoice: "Установи веб-приложение или скачай приложение для Android (APK).",
    androidWeb: "Меню браузера, затем «Установить приложение» или «Добавить на главный экран».",
    androidApk: "Или скачай приложение для Android (APK); телефон может попросить разрешить установку.",
    mac: "morvanith для macOS, в отдельном окне.",
    windows: "morvanith для Windows, в отдельном окне.",
    linux: "morvanith для Linux (AppImage), в отдельном окне.",
    download: "Скачать",
    downloadApk: "Скачать APK",
    installWeb: "Установить веб-приложение",
    dismiss: "Скрыть",
  },
  uk: {
    iosTitle: "Додай morvanith на початковий екран",
    androidTitle: "Встанови morvanith",
    desktopTitle: "Застосунок для комп’ютера",
    iosShare: "Торкнися {icon} (Поширити)",
    iosAdd: "Потім вибери {icon} «На початковий екран»",
    remindersIos: "Нагадування працюють лише в застосунку з початкового екрана.",
    androidChoice: "Встанови вебзастосунок або завантаж застосунок для Android (APK).",
    androidWeb: "Меню браузера, потім «Встановити застосунок» або «Додати на головний екран».",
    androidApk: "Або завантаж застосунок для Android (APK); телефон може попросити дозволити встановлення.",
    mac: "morvanith для macOS, в окремому вікні.",
    windows: "morvanith для Windows, в окремому вікні.",
    linux: "morvanith для Linux (AppImage), в окремому вікні.",
    download: "Завантажити",
    downloadApk: "Завантажити APK",
    installWeb: "Встановити вебзастосунок",
    dismiss: "Сховати",
  },
  ro: {
    iosTitle: "Adaugă morvanith pe ecranul principal",
    androidTitle: "Instalează morvanith",
    desktopTitle: "Ia aplicația pentru desktop",
    iosShare: "Atinge {icon} (Partajează)",
    iosAdd: "Apoi alege {icon} Adaugă pe ecranul principal",
    remindersIos: "Mementourile funcționează doar în aplicația de pe ecranul principal.",
    androidChoice: "Instalează aplicația web sau ia aplicația Android (APK).",
    androidWeb: "Meniul browserului, apoi Instalează aplicația sau Adaugă pe ecranul de pornire.",
    androidApk: "Sau ia aplicația Android (APK); telefonul îți poate cere să permiți instalarea.",
    mac: "morvanith pentru macOS, în fereastra ei.",
    windows: "morvanith pentru Windows, în fereastra ei.",
    linux: "morvanith pentru Linux (AppImage), în fereastra ei.",
    download: "Descarcă",
    downloadApk: "Descarcă APK",
    installWeb: "Instalează aplicația web",
    dismiss: "Închide",
  },
  de: {
    iosTitle: "morvanith zum Home-Bildschirm hinzufügen",
    androidTitle: "morvanith installieren",
    desktopTitle: "Hol dir die Desktop-App",
    iosShare: "Tippe auf {icon} (Teilen)",
    iosAdd: "Wähle dann {icon} Zum Home-Bildschirm",
    remindersIos: "Erinnerungen funktionieren nur in der App auf dem Home-Bildschirm.",
    androidChoice: "Installiere die Web-App oder hol dir die Android-App (APK).",
    androidWeb: "Browsermenü, dann App installieren oder Zum Startbildschirm hinzufügen.",
    androidApk: "Oder hol dir die Android-App (APK); dein Telefon fragt eventuell, ob es die Installation erlauben soll.",
    mac: "morvanith für macOS, in einem eigenen Fenster.",
    windows: "morvanith für Windows, in einem eigenen Fenster.",
    linux: "morvanith für Linux (AppImage), in einem eigenen Fenster.",
    download: "Herunterladen",
    downloadApk: "APK herunterladen",
    installWeb: "Web-App installieren",
    dismiss: "Ausblenden",
  },
  fr: {
    iosTitle: "Ajoute morvanith à ton écran d’accueil",
    androidTitle: "Installe morvanith",
    desktopTitle: "L’application de bureau",
    iosShare: "Touche {icon} (Partager)",
    iosAdd: "Puis choisis {icon} Sur l’écran d’accueil",
    remindersIos: "Les rappels ne fonctionnent que dans l’app de l’écran d’accueil.",
    androidChoice: "Installe l’application web ou télécharge l’application Android (APK).",
    androidWeb: "Menu du navigateur, puis Installer l’application ou Ajouter à l’écran d’accueil.",
    androidApk: "Ou télécharge l’application Android (APK) ; ton téléphone peut te demander d’autoriser l’installation.",
    mac: "morvanith pour macOS, dans sa propre fenêtre.",
    windows: "morvanith pour Windows, dans sa propre fenêtre.",
    linux: "morvanith pour Linux (AppImage), dans sa propre fenêtre.",
    download: "Télécharger",
    downloadApk: "Télécharger l’APK",
    installWeb: "Installer l’app web",
    dismiss: "Masquer",
  },
  es: {
    iosTitle: "Añade morvanith a tu pantalla de inicio",
    androidTitle: "Instala morvanith",
    desktopTitle: "Consigue la app de escritorio",
    iosShare: "Toca {icon} (Compartir)",
    iosAdd: "Luego elige {icon} Añadir a pantalla de inicio",
    remindersIos: "Los recordatorios solo funcionan en la app de la pantalla de inicio.",
    androidChoice: "Instala la app web o consigue la app de Android (APK).",
    androidWeb: "Menú del navegador y luego Instalar aplicación o Añadir a pantalla de inicio.",
    androidApk: "O consigue la app de Android (APK); puede que tu teléfono te pida permitir la instalación.",
    mac: "morvanith para macOS, en su propia ventana.",
    windows: "morvanith para Windows, en su propia ventana.",
    linux: "morvanith para Linux (AppImage), en su propia ventana.",
    download: "Descargar",
    downloadApk: "Descargar APK",
    installWeb: "Instalar app web",
    dismiss: "Ocultar",
  },
};

/** The settings row of a copy that does not update itself, by why. */
export type UpdateRowCopy = { notSetUp: string; systemPackages: string };

export const UPDATE_ROW_COPY: Readonly<Record<Locale, UpdateRowCopy>> = {
  en: {
    notSetUp: "Updates are not set up for this build",
    systemPackages: "Updates come with your system's package updates",
  },
  ru: {
    notSetUp: "Обновления не настроены для этой сборки",
    systemPackages: "Обновления приходят вместе с обновлениями пакетов системы",
  },
  uk: {
    notSetUp: "Оновлення не налаштовані для цієї збірки",
    systemPackages: "Оновлення надходять разом з оновленнями пакетів системи",
  },
  ro: {
    notSetUp: "Actualizările nu sunt configurate pentru această versiune",
    systemPackages: "Actualizările vin odată cu actualizările pachetelor sistemului",
  },
  de: {
    notSetUp: "Updates sind für diesen Build nicht eingerichtet",
    systemPackages: "Updates kommen mit den Paketupdates des Systems",
  },
  fr: {
    notSetUp: "Les mises à jour ne sont pas configurées pour cette version",
    systemPackages: "Les mises à jour arrivent avec celles des paquets du système",
  },
  es: {
    notSetUp: "Las actualizaciones no están configuradas para esta compilación",
    systemPackages: "Las actualizaciones llegan con las actualizaciones de paquetes del sistema",
  },
};
