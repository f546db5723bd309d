// What the database error screen says, per language.
import type { DbErrorReason } from "@/db/errors";
import type { Locale } from "@/lib/languages";

export type DbErrorTexts = Record<DbErrorReason, string> & {
  tryAgain: string;
  startFresh: string;
  confirmTitle: string;
  confirmBody: string;
  cancel: string;
};

export const DB_ERROR_TEXT: Readonly<Record<Locale, DbErrorTexts>> = {
  en: {
    "insecure-origin":
      "morvanith stores your data in the browser, and browsers only allow that over https or on localhost. This address is not secure: open morvanith at its address that starts with https://, or ask whoever shared this link for the secure one.",
    "unsupported-browser":
      "This browser does not support the storage morvanith needs. If you opened the link inside another app, open it in Safari or Chrome instead; otherwise try a recent Chrome, Safari or Firefox.",
    "open-in-another-tab":
      "morvanith is open in another tab or window, and only one of them can use its local database. Close the other one (on a phone, check the browser's open tabs) and tap Try again.",
    "private-window": "This browser window cannot save data: it is private, or site data is blocked. Open morvanith in a normal window with site data allowed.",
    "database-unreadable":
      "The local database on this device is damaged and cannot be read. To keep using morvanith, start fresh: the damaged copy stays on this device as a backup.",
    unknown: "morvanith could not open its local database. Tap Try again. If it keeps failing, the message below says what went wrong.",
    "read-only":
      "morvanith cannot save to its database: the database file or its folder is write-protected. Allow writing to the place named below, then tap Try again.",
    "storage-full":
      "There is no room left to save your data: the storage of this device (or the browser's share of it) is full. Free some space, then tap Try again.",
    tryAgain: "Try again",
    startFresh: "Start fresh",
    confirmTitle: "Start fresh on this device?",
    confirmBody:
      "The damaged database stays on this device as a backup, but the app cannot open it. What you synced with an account comes back once you are signed in. Anything not synced yet, and everything if you use morvanith without an account, does not come back. If you sync with a passphrase, you will need it again. Agent chats and your OpenRouter key are kept only on this device and do not come back.",
    cancel: "Cancel",
  },
  ru: {
    "insecure-origin":
      "morvanith хранит данные в браузере, а браузеры разрешают это только по https или на localhost. Этот адрес не защищён: открой morvanith по адресу, который начинается с https://, или попроси того, кто прислал ссылку, дать защищённую.",
    "unsupported-browser":
      "Этот браузер не поддерживает хранилище, нужное morvanith. Если ссылка открыта внутри другого приложения, открой её в Safari или Chrome; иначе попробуй свежий Chrome, Safari или Firefox.",
    "open-in-another-tab":
      "morvanith открыт в другой вкладке или окне, а локальной базой может пользоваться только один из них. Закрой другой (на телефоне проверь открытые вкладки) и нажми «Повторить».",
    "private-window": "Это окно браузера не может сохранять данные: оно приватное или данные сайтов заблокированы. Открой morvanith в обычном окне с разрешёнными данными сайтов.",
    "database-unreadable": "Локальная база на этом устройстве повреждена и не читается. Чтобы продолжить, начни заново: повреждённая копия останется на устройстве как резервная.",
    unknown: "morvanith не смог открыть локальную базу данных. Нажми «Повторить». Если ошибка повторяется, ниже написано, что пошло не так.",
    "read-only":
      "morvanith не может записывать в свою базу данных: файл базы или его папка защищены от записи. Разреши запись в место, указанное ниже, и нажми «Повторить».",
    "storage-full":
      "Не осталось места для сохранения данных: память устройства (или отведённая браузеру часть) заполнена. Освободи место и нажми «Повторить».",
    tryAgain: "Повторить",
    startFresh: "Начать заново",
    confirmTitle: "Начать заново на этом устройстве?",
    confirmBody:
      "Повреждённая база останется на устройстве как резервная копия, но приложение не сможет её открыть. Синхронизированное с аккаунтом вернётся после входа. Несинхронизированное, и всё без аккаунта, не вернётся. Если синхронизация с парольной фразой, она понадобится снова. Чаты агента и ключ OpenRouter хранятся только на этом устройстве и не вернутся.",
    cancel: "Отмена",
  },
  uk: {
    "insecure-origin":
      "morvanith зберігає дані в браузері, а браузери дозволяють це лише через https або на localhost. Ця адреса не захищена: відкрий morvanith за адресою, що починається з https://, або попроси того, хто надіслав посилання, дати захищене.",
    "unsupported-browser":
      "Цей браузер не підтримує сховище, потрібне morvanith. Якщо посилання відкрито в іншому застосунку, відкрий його в Safari або Chrome; інакше спробуй свіжий Chrome, Safari чи Firefox.",
    "open-in-another-tab":
      "morvanith відкрито в іншій вкладці чи вікні, а локальною базою може користуватися лише одне з них. Закрий інше (на телефоні перевір відкриті вкладки) і натисни «Спробувати ще».",
    "private-window": "Це вікно браузера не може зберігати дані: воно приватне або дані сайтів заблоковано. Відкрий morvanith у звичайному вікні з дозволеними даними сайтів.",
    "database-unreadable": "Локальна база на цьому пристрої пошкоджена й не читається. Щоб продовжити, почни з нуля: пошкоджена копія залишиться на пристрої як резервна.",
    unknown: "morvanith не зміг відкрити локальну базу даних. Натисни «Спробувати ще». Якщо помилка повторюється, нижче написано, що сталося.",
    "read-only":
      "morvanith не може записувати у свою базу даних: файл бази або його папку захищено від запису. Дозволь запис у місце, вказане нижче, і натисни «Спробувати ще».",
    "storage-full":
      "Не залишилося місця для збереження даних: пам'ять пристрою (або відведена браузеру частина) заповнена. Звільни місце й натисни «Спробувати ще».",
    tryAgain: "Спробувати ще",
    startFresh: "Почати з нуля",
    confirmTitle: "Почати з нуля на цьому пристрої?",
    confirmBody:
      "Пошкоджена база залишиться на пристрої як резервна копія, але застосунок не зможе її відкрити. Синхронізоване з акаунтом повернеться після входу. Несинхронізоване, і все без акаунта, не повернеться. Якщо синхронізація з парольною фразою, вона знадобиться знову. Чати агента й ключ OpenRouter зберігаються лише на цьому пристрої й не повернуться.",
    cancel: "Скасувати",
  },
  ro: {
    "insecure-origin":
      "morvanith își păstrează datele în browser, iar browserele permit asta doar prin https sau pe localhost. Această adresă nu este sigură: deschide morvanith la adresa care începe cu https:// sau cere-i celui care ți-a trimis linkul varianta sigură.",
    "unsupported-browser":
      "Acest browser nu suportă stocarea de care are nevoie morvanith. Dacă ai deschis linkul în altă aplicație, deschide-l în Safari sau Chrome; altfel încearcă un Chrome, Safari sau Firefox recent.",
    "open-in-another-tab":
      "morvanith este deschis în altă filă sau fereastră și doar una poate folosi baza de date locală. Închide-o pe cealaltă (pe telefon, verifică filele deschise) și apasă Reîncearcă.",
    "private-window":
      "Această fereastră nu poate salva date: este privată sau datele site-urilor sunt blocate. Deschide morvanith într-o fereastră normală cu datele site-urilor permise.",
    "database-unreadable":
      "Baza de date locală de pe acest dispozitiv este deteriorată și nu poate fi citită. Pentru a continua, ia-o de la capăt: copia deteriorată rămâne pe dispozitiv ca backup.",
    unknown: "morvanith nu a putut deschide baza de date locală. Apasă Reîncearcă. Dacă eroarea persistă, mesajul de mai jos spune ce nu a mers.",
    "read-only":
      "morvanith nu poate scrie în baza sa de date: fișierul bazei sau dosarul său este protejat la scriere. Permite scrierea în locul indicat mai jos, apoi apasă Reîncearcă.",
    "storage-full":
      "Nu mai este loc pentru a salva datele: spațiul de stocare al dispozitivului (sau partea browserului) este plin. Eliberează spațiu, apoi apasă Reîncearcă.",
    tryAgain: "Reîncearcă",
    startFresh: "Ia-o de la capăt",
    confirmTitle: "Iei totul de la capăt pe acest dispozitiv?",
    confirmBody:
      "Baza deteriorată rămâne pe dispozitiv ca backup, dar aplicația nu o poate deschide. Ce ai sincronizat cu un cont revine după autentificare. Ce nu s-a sincronizat încă, și totul dacă folosești morvanith fără cont, nu revine. Dacă sincronizezi cu o frază de acces, vei avea nevoie de ea din nou. Conversațiile cu agentul și cheia OpenRouter sunt doar pe acest dispozitiv și nu revin.",
    cancel: "Anulează",
  },
  de: {
    "insecure-origin":
      "morvanith speichert deine Daten im Browser, und Browser erlauben das nur über https oder auf localhost. Diese Adresse ist nicht sicher: Öffne morvanith unter seiner Adresse, die mit https:// beginnt, oder bitte die Person, die dir den Link geschickt hat, um den sicheren.",
    "unsupported-browser":
      "Dieser Browser unterstützt den Speicher nicht, den morvanith braucht. Wenn du den Link in einer anderen App geöffnet hast, öffne ihn in Safari oder Chrome; sonst versuche einen aktuellen Chrome, Safari oder Firefox.",
    "open-in-another-tab":
      "morvanith ist in einem anderen Tab oder Fenster geöffnet, und nur eines davon kann die lokale Datenbank nutzen. Schließe das andere (am Telefon: offene Tabs prüfen) und tippe auf Erneut versuchen.",
    "private-window":
      "Dieses Browserfenster kann keine Daten speichern: Es ist privat oder Websitedaten sind blockiert. Öffne morvanith in einem normalen Fenster mit erlaubten Websitedaten.",
    "database-unreadable":
      "Die lokale Datenbank auf diesem Gerät ist beschädigt und nicht lesbar. Um morvanith weiter zu nutzen, fang neu an: Die beschädigte Kopie bleibt als Sicherung auf dem Gerät.",
    unknown: "morvanith konnte seine lokale Datenbank nicht öffnen. Tippe auf Erneut versuchen. Wenn es weiter fehlschlägt, steht unten, was schiefging.",
    "read-only":
      "morvanith kann nicht in seine Datenbank schreiben: Die Datenbankdatei oder ihr Ordner ist schreibgeschützt. Erlaube das Schreiben an dem unten genannten Ort und tippe dann auf Erneut versuchen.",
    "storage-full":
      "Es ist kein Platz mehr, um deine Daten zu speichern: Der Speicher des Geräts (oder der Anteil des Browsers) ist voll. Gib etwas Speicherplatz frei und tippe dann auf Erneut versuchen.",
    tryAgain: "Erneut versuchen",
    startFresh: "Neu anfangen",
    confirmTitle: "Auf diesem Gerät neu anfangen?",
    confirmBody:
      "Die beschädigte Datenbank bleibt als Sicherung auf dem Gerät, aber die App kann sie nicht öffnen. Was du mit einem Konto synchronisiert hast, kommt nach der Anmeldung zurück. Noch nicht Synchronisiertes, und alles ohne Konto, kommt nicht zurück. Wenn du mit einer Passphrase synchronisierst, brauchst du sie wieder. Agent-Chats und dein OpenRouter-Schlüssel liegen nur auf diesem Gerät und kommen nicht zurück.",
    cancel: "Abbrechen",
  },
  fr: {
    "insecure-origin":
      "morvanith enregistre tes données dans le navigateur, et les navigateurs ne le permettent qu'en https ou sur localhost. Cette adresse n'est pas sécurisée : ouvre morvanith à son adresse qui commence par https://, ou demande le lien sécurisé à la personne qui t'a envoyé celui-ci.",
    "unsupported-browser":
      "Ce navigateur ne prend pas en charge le stockage dont morvanith a besoin. Si tu as ouvert le lien dans une autre app, ouvre-le dans Safari ou Chrome ; sinon essaie un Chrome, Safari ou Firefox récent.",
    "open-in-another-tab":
      "morvanith est ouvert dans un autre onglet ou une autre fenêtre, et un seul peut utiliser sa base locale. Ferme l'autre (sur téléphone, vérifie les onglets ouverts) et touche Réessayer.",
    "private-window":
      "Cette fenêtre ne peut pas enregistrer de données : elle est privée ou les données des sites sont bloquées. Ouvre morvanith dans une fenêtre normale avec les données des sites autorisées.",
    "database-unreadable":
      "La base locale de cet appareil est endommagée et illisible. Pour continuer, repars de zéro : la copie endommagée reste sur l'appareil comme sauvegarde.",
    unknown: "morvanith n'a pas pu ouvrir sa base de données locale. Touche Réessayer. Si l'échec persiste, le message ci-dessous indique ce qui s'est passé.",
    "read-only":
      "morvanith ne peut pas écrire dans sa base de données : le fichier de la base ou son dossier est protégé en écriture. Autorise l'écriture à l'emplacement indiqué ci-dessous, puis touche Réessayer.",
    "storage-full":
      "Il n'y a plus de place pour enregistrer tes données : le stockage de l'appareil (ou la part du navigateur) est plein. Libère de l'espace, puis touche Réessayer.",
    tryAgain: "Réessayer",
    startFresh: "Repartir de zéro",
    confirmTitle: "Repartir de zéro sur cet appareil ?",
    confirmBody:
      "La base endommagée reste sur l'appareil comme sauvegarde, mais l'app ne peut pas l'ouvrir. Ce que tu as synchronisé avec un compte revient une fois connecté. Ce qui n'est pas encore synchronisé, et tout si tu utilises morvanith sans compte, ne revient pas. Si tu synchronises avec une phrase secrète, il te la faudra de nouveau. Les conversations de l'agent et ta clé OpenRouter ne sont que sur cet appareil et ne reviennent pas.",
    cancel: "Annuler",
  },
  es: {
    "insecure-origin":
      "morvanith guarda tus datos en el navegador, y los navegadores solo lo permiten por https o en localhost. Esta dirección no es segura: abre morvanith en su dirección que empieza por https://, o pide el enlace seguro a quien te envió este.",
    "unsupported-browser":
      "Este navegador no admite el almacenamiento que morvanith necesita. Si abriste el enlace dentro de otra app, ábrelo en Safari o Chrome; si no, prueba un Chrome, Safari o Firefox reciente.",
    "open-in-another-tab":
      "morvanith está abierto en otra pestaña o ventana, y solo una puede usar su base de datos local. Cierra la otra (en el móvil, revisa las pestañas abiertas) y toca Reintentar.",
    "private-window":
      "Esta ventana no puede guardar datos: es privada o los datos de sitios están bloqueados. Abre morvanith en una ventana normal con los datos de sitios permitidos.",
    "database-unreadable":
      "La base de datos local de este dispositivo está dañada y no se puede leer. Para seguir usando morvanith, empieza de cero: la copia dañada queda en el dispositivo como respaldo.",
    unknown: "morvanith no pudo abrir su base de datos local. Toca Reintentar. Si sigue fallando, el mensaje de abajo dice qué salió mal.",
    "read-only":
      "morvanith no puede escribir en su base de datos: el archivo de la base o su carpeta está protegido contra escritura. Permite la escritura en el lugar indicado abajo y toca Reintentar.",
    "storage-full":
      "No queda espacio para guardar tus datos: el almacenamiento del dispositivo (o la parte del navegador) está lleno. Libera algo de espacio y toca Reintentar.",
    tryAgain: "Reintentar",
    startFresh: "Empezar de cero",
    confirmTitle: "¿Empezar de cero en este dispositivo?",
    confirmBody:
      "La base dañada queda en el dispositivo como respaldo, pero la app no puede abrirla. Lo que sincronizaste con una cuenta vuelve al iniciar sesión. Lo que aún no se sincronizó, y todo si usas morvanith sin cuenta, no vuelve. Si sincronizas con una frase de contraseña, la necesitarás de nuevo. Los chats del agente y tu clave de OpenRouter solo están en este dispositivo y no vuelven.",
    cancel: "Cancelar",
  },
};
