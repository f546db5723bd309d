// The question a move or drop onto a rest block asks before it is written.
import { Dialog } from "@/components/Dialog";
import type { Locale } from "@/lib/languages";
import { Surface, TextColor, Typography } from "@/theme";
import { BLOCK_DIALOG_TEXT } from "./block-texts";

export function RestOverlapDialog({ locale, accent, onCancel, onPlace }: { locale: Locale; accent: { primary: string; onPrimary: string }; onCancel: () => void; onPlace: () => void }) {
  const t = BLOCK_DIALOG_TEXT[locale];
  const button = { height: 44, borderRadius: 10, padding: "0 18px", border: 0, fontSize: 15, fontWeight: 600, cursor: "pointer" } as const;
  return (
    <Dialog visible onDismiss={onCancel} maxWidth={360} label={t.overlapsRest}>
      <div data-rest-confirm style={{ padding: 20, display: "flex", flexDirection: "column", gap: 16 }}>
        <div style={{ ...Typography.h3, color: TextColor.primary }}>{t.overlapsRest}</div>
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
          <button type="button" onClick={onCancel} style={{ ...button, background: Surface.canvas, color: TextColor.primary }}>
            {t.cancel}
          </button>
          <button type="button" data-place-anyway onClick={onPlace} style={{ ...button, background: accent.primary, color: accent.onPrimary }}>
            {t.placeAnyway}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
