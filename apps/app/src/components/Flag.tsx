// The flag beside a language's name. Drawn from images, not the flag
// characters of LOCALE_OPTIONS: without a colour emoji font (common on Linux,
// and Windows has none for flags) those show as two letters or empty boxes.
import de from "flag-icons/flags/4x3/de.svg";
import es from "flag-icons/flags/4x3/es.svg";
import fr from "flag-icons/flags/4x3/fr.svg";
import gb from "flag-icons/flags/4x3/gb.svg";
import ro from "flag-icons/flags/4x3/ro.svg";
import ru from "flag-icons/flags/4x3/ru.svg";
import ua from "flag-icons/flags/4x3/ua.svg";

import type { Locale } from "@/lib/languages";

const FLAG_OF: Readonly<Record<Locale, string>> = { de, en: gb, es, fr, ro, ru, uk: ua };

/** `size` is the flag's width; it is drawn 4:3. */
export function Flag({ locale, size = 20 }: { locale: Locale; size?: number }) {
  return (
    <img
      src={FLAG_OF[locale]}
      alt=""
      aria-hidden
      width={size}
      height={Math.round((size * 3) / 4)}
      draggable={false}
      style={{ display: "block", flexShrink: 0, borderRadius: 3, objectFit: "cover", boxShadow: "0 0 0 0.5px rgba(0, 0, 0, 0.18)" }}
    />
  );
}
