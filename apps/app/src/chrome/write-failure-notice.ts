// Tells the user, once per page, that a background write failed: memory
// holds changes the disk does not, and a restart would lose them.
import { onWriteFailure } from "@/db/persist";
import type { Locale } from "@/lib/languages";

import { useToast } from "@/chrome/toast-store";

export const WRITE_FAILED_TEXT: Readonly<Record<Locale, string>> = {
  en: "Saved in memory but failed to write to disk - restart before making changes",
  ru: "Сохранено в памяти, но не записано на диск - перезапустите приложение, прежде чем вносить изменения",
  uk: "Збережено в пам'яті, але не записано на диск - перезапустіть застосунок, перш ніж вносити зміни",
  ro: "Salvat în memorie, dar nu a fost scris pe disc - reporniți înainte de a face modificări",
  de: "Im Speicher gesichert, aber nicht auf die Festplatte geschrieben - vor weiteren Änderungen neu starten",
  fr: "Enregistré en mémoire mais pas écrit sur le disque - redémarrez avant de faire des modifications",
  es: "Guardado en memoria pero no se pudo escribir en el disco - reinicia antes de hacer cambios",
};

let installed: (() => void) | null = null;

/** Shows the notice at the first failed write of the page, in the language `locale` gives then. Idempotent. */
export function installWriteFailureNotice(locale: () => Locale): () => void {
  if (installed) return installed;
  let told = false;
  const stop = onWriteFailure(() => {
    if (told) return;
    told = true;
    useToast.getState().showToast(WRITE_FAILED_TEXT[locale()] ?? WRITE_FAILED_TEXT.en);
  });
  installed = () => {
    stop();
    installed = null;
  };
  return installed;
}
