// What the website says once when the browser may delete its data, per language.
import type { Locale } from "@/lib/languages";

export type StorageNoticeTexts = { title: string; body: string; ok: string };

export const STORAGE_NOTICE_TEXT: Readonly<Record<Locale, StorageNoticeTexts>> = {
  en: {
    title: "This browser may delete your data",
    body: "The browser did not agree to keep morvanith's data for good: in a private window it is deleted when the window closes, and a browser short of space may clear it. To keep a copy, export your data now and then in Settings → Data.",
    ok: "OK",
  },
  ru: {
    title: "Этот браузер может удалить твои данные",
    body: "Браузер не согласился хранить данные morvanith постоянно: в приватном окне они удаляются при его закрытии, а при нехватке места браузер может их стереть. Чтобы сохранить копию, время от времени экспортируй данные в «Настройки → Данные».",
    ok: "OK",
  },
  uk: {
    title: "Цей браузер може видалити твої дані",
    body: "Браузер не погодився зберігати дані morvanith назавжди: у приватному вікні вони видаляються, коли воно закривається, а коли бракує місця, браузер може їх стерти. Щоб мати копію, час від часу експортуй дані в «Налаштування → Дані».",
    ok: "OK",
  },
  ro: {
    title: "Acest browser îți poate șterge datele",
    body: "Browserul nu a acceptat să păstreze definitiv datele morvanith: într-o fereastră privată sunt șterse când se închide fereastra, iar un browser fără spațiu le poate goli. Ca să ai o copie, exportă-ți datele din când în când din Setări → Date.",
    ok: "OK",
  },
  de: {
    title: "Dieser Browser kann deine Daten löschen",
    body: "Der Browser hat nicht zugesagt, die Daten von morvanith dauerhaft zu behalten: In einem privaten Fenster werden sie beim Schließen gelöscht, und ein Browser mit wenig Platz kann sie leeren. Exportiere deine Daten ab und zu unter Einstellungen → Daten, um eine Kopie zu behalten.",
    ok: "OK",
  },
  fr: {
    title: "Ce navigateur peut supprimer tes données",
    body: "Le navigateur n'a pas accepté de garder les données de morvanith durablement : dans une fenêtre privée, elles sont supprimées à sa fermeture, et un navigateur à court d'espace peut les effacer. Pour en garder une copie, exporte tes données de temps en temps dans Réglages → Données.",
    ok: "OK",
  },
  es: {
    title: "Este navegador puede borrar tus datos",
    body: "El navegador no aceptó guardar los datos de morvanith de forma permanente: en una ventana privada se borran al cerrarla, y un navegador con poco espacio puede vaciarlos. Para tener una copia, exporta tus datos de vez en cuando en Ajustes → Datos.",
    ok: "OK",
  },
};
