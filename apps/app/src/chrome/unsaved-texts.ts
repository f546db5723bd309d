// Texts of the notice about changes the disk refused.
import type { Locale } from "@/lib/languages";

export interface UnsavedTexts {
  title: string;
  /** The disk refuses writes now. */
  refusing: string;
  /** The disk or the browser's storage is full. */
  full: string;
  /** A later change landed again. */
  resumed: string;
  /** "{n}" is the number of changes taken back. */
  count: string;
  dismiss: string;
}

export const UNSAVED_TEXTS: Readonly<Record<Locale, UnsavedTexts>> = {
  en: {
    title: "Not saved",
    refusing: "Your last change could not be saved and was undone. Saving resumes by itself once writing works again.",
    full: "Storage is full: your last change could not be saved and was undone. Free some space; saving resumes by itself.",
    resumed: "Saving works again. Changes that could not be saved were undone.",
    count: "Changes undone: {n}",
    dismiss: "OK",
  },
  ru: {
    title: "Не сохранено",
    refusing: "Последнее изменение не удалось сохранить, и оно отменено. Сохранение возобновится само, когда запись снова станет возможной.",
    full: "Хранилище заполнено: последнее изменение не сохранено и отменено. Освободите место — сохранение возобновится само.",
    resumed: "Сохранение снова работает. Изменения, которые не удалось сохранить, отменены.",
    count: "Отменено изменений: {n}",
    dismiss: "ОК",
  },
  uk: {
    title: "Не збережено",
    refusing: "Останню зміну не вдалося зберегти, тому її скасовано. Збереження відновиться саме, щойно запис знову стане можливим.",
    full: "Сховище заповнене: останню зміну не збережено й скасовано. Звільніть місце — збереження відновиться саме.",
    resumed: "Збереження знову працює. Зміни, які не вдалося зберегти, скасовано.",
    count: "Скасовано змін: {n}",
    dismiss: "OK",
  },
  ro: {
    title: "Nesalvat",
    refusing: "Ultima modificare nu a putut fi salvată și a fost anulată. Salvarea se reia singură când scrierea funcționează din nou.",
    full: "Spațiul de stocare este plin: ultima modificare nu a fost salvată și a fost anulată. Eliberează spațiu; salvarea se reia singură.",
    resumed: "Salvarea funcționează din nou. Modificările care nu au putut fi salvate au fost anulate.",
    count: "Modificări anulate: {n}",
    dismiss: "OK",
  },
  de: {
    title: "Nicht gespeichert",
    refusing:
      "Die letzte Änderung konnte nicht gespeichert werden und wurde zurückgenommen. Das Speichern geht von selbst weiter, sobald wieder geschrieben werden kann.",
    full: "Der Speicher ist voll: Die letzte Änderung wurde nicht gespeichert und zurückgenommen. Gib etwas Speicherplatz frei; das Speichern geht dann von selbst weiter.",
    resumed: "Speichern funktioniert wieder. Änderungen, die nicht gespeichert werden konnten, wurden zurückgenommen.",
    count: "Zurückgenommene Änderungen: {n}",
    dismiss: "OK",
  },
  fr: {
    title: "Non enregistré",
    refusing:
      "La dernière modification n'a pas pu être enregistrée et a été annulée. L'enregistrement reprend de lui-même dès que l'écriture est de nouveau possible.",
    full: "Le stockage est plein : la dernière modification n'a pas été enregistrée et a été annulée. Libérez de l'espace ; l'enregistrement reprendra de lui-même.",
    resumed: "L'enregistrement fonctionne de nouveau. Les modifications qui n'ont pas pu être enregistrées ont été annulées.",
    count: "Modifications annulées : {n}",
    dismiss: "OK",
  },
  es: {
    title: "No guardado",
    refusing: "El último cambio no se pudo guardar y se deshizo. El guardado se reanuda solo cuando se pueda volver a escribir.",
    full: "El almacenamiento está lleno: el último cambio no se guardó y se deshizo. Libera algo de espacio; el guardado se reanudará solo.",
    resumed: "El guardado vuelve a funcionar. Los cambios que no se pudieron guardar se deshicieron.",
    count: "Cambios deshechos: {n}",
    dismiss: "Aceptar",
  },
};
