// What a screen that could not be drawn says, per language.
import type { Locale } from "@/lib/languages";

export type ScreenErrorTexts = { title: string; offline: string; failed: string; tryAgain: string };

export const SCREEN_ERROR_TEXT: Readonly<Record<Locale, ScreenErrorTexts>> = {
  en: {
    title: "This screen could not open",
    offline: "You are offline, and this screen has not been saved on this device yet. Connect to the internet and tap Try again.",
    failed: "Something went wrong while opening it. Your data is safe. Tap Try again.",
    tryAgain: "Try again",
  },
  ru: {
    title: "Этот экран не открылся",
    offline: "Ты не в сети, а этот экран ещё не сохранён на этом устройстве. Подключись к интернету и нажми «Повторить».",
    failed: "При открытии что-то пошло не так. Твои данные в сохранности. Нажми «Повторить».",
    tryAgain: "Повторить",
  },
  uk: {
    title: "Цей екран не відкрився",
    offline: "Ти не в мережі, а цей екран ще не збережено на цьому пристрої. Підключися до інтернету й натисни «Повторити».",
    failed: "Під час відкриття щось пішло не так. Твої дані в безпеці. Натисни «Повторити».",
    tryAgain: "Повторити",
  },
  ro: {
    title: "Acest ecran nu s-a putut deschide",
    offline: "Ești offline, iar acest ecran nu a fost încă salvat pe acest dispozitiv. Conectează-te la internet și apasă Reîncearcă.",
    failed: "Ceva nu a mers la deschidere. Datele tale sunt în siguranță. Apasă Reîncearcă.",
    tryAgain: "Reîncearcă",
  },
  de: {
    title: "Dieser Bildschirm ließ sich nicht öffnen",
    offline: "Du bist offline, und dieser Bildschirm ist auf diesem Gerät noch nicht gespeichert. Verbinde dich mit dem Internet und tippe auf Erneut versuchen.",
    failed: "Beim Öffnen ist etwas schiefgegangen. Deine Daten sind sicher. Tippe auf Erneut versuchen.",
    tryAgain: "Erneut versuchen",
  },
  fr: {
    title: "Cet écran n'a pas pu s'ouvrir",
    offline: "Tu es hors ligne, et cet écran n'est pas encore enregistré sur cet appareil. Connecte-toi à internet et touche Réessayer.",
    failed: "Un problème est survenu à l'ouverture. Tes données sont en sécurité. Touche Réessayer.",
    tryAgain: "Réessayer",
  },
  es: {
    title: "Esta pantalla no se pudo abrir",
    offline: "Estás sin conexión y esta pantalla aún no se ha guardado en este dispositivo. Conéctate a internet y toca Reintentar.",
    failed: "Algo salió mal al abrirla. Tus datos están a salvo. Toca Reintentar.",
    tryAgain: "Reintentar",
  },
};
