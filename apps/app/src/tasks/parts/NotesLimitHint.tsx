import { TextColor } from "@/theme";
import type { Locale } from "@/lib/languages";

import { notesLimitHint } from "../notes-limit";

/** The line under a task's notes field once the text nears its limit; nothing before that. */
export function NotesLimitHint({ length, locale }: { length: number; locale: Locale }) {
  const hint = notesLimitHint(length, locale);
  if (!hint) return null;
  return (
    <span data-notes-limit="" style={{ fontSize: 12, lineHeight: "16px", color: TextColor.secondary }}>
      {hint}
    </span>
  );
}
