// The toast at the bottom of the window.
import { motion } from "motion/react";
import { useRef } from "react";

import type { Locale } from "@/lib/languages";
import { Spring } from "@/lib/motion";
import { Border, Shadow, Surface, TextColor } from "@/theme";

import { floatingBase, floatingGap, useFloatingRoom, useReportFloatingRoom } from "./floating-room";
import { pressUndo, type ToastValue } from "./toast-store";

export { useToast } from "./toast-store";

export const UNDO_LABEL: Readonly<Record<Locale, string>> = {
  en: "Undo",
  ru: "Отменить",
  uk: "Скасувати",
  ro: "Anulează",
  de: "Rückgängig",
  fr: "Annuler",
  es: "Deshacer",
};

/**
 * Bottom right on wide layouts, centred above the tab bar on phones; stacked
 * above the update and install cards, in a strip the page and the tour keep
 * free (see floating-room), so it never lies over a control.
 */
export function Toast({ toast, locale = "en", accent, mobileShell = false }: { toast: ToastValue | null; locale?: Locale; accent?: string; mobileShell?: boolean }) {
  const ref = useRef<HTMLDivElement>(null);
  const gap = floatingGap(mobileShell);
  const cards = useFloatingRoom((s) => s.room.cards);
  useReportFloatingRoom("toast", ref, toast?.id ?? null, gap);
  if (!toast) return null;
  const undo = !!toast.onUndo;
  const side = mobileShell ? 10 : 24;
  return (
    <div
      style={{
        position: "fixed",
        left: 0,
        right: 0,
        bottom: floatingBase(mobileShell, cards + gap),
        padding: `0 ${side}px`,
        display: "flex",
        justifyContent: mobileShell ? "center" : "flex-end",
        pointerEvents: "none",
        zIndex: 200,
      }}
    >
      <motion.div
        ref={ref}
        key={toast.id}
        role="status"
        aria-live="polite"
        data-toast=""
        initial={{ opacity: 0, y: 12 }}
        animate={{ opacity: 1, y: 0 }}
        transition={{ type: "spring", ...Spring.snappy }}
        style={{
          minHeight: 36,
          boxSizing: "border-box",
          padding: "9px 14px",
          borderRadius: 10,
          background: Surface.elevated,
          border: `1px solid ${Border.hover}`,
          boxShadow: Shadow.overlay,
          maxWidth: 480,
          display: "flex",
          alignItems: "center",
          pointerEvents: undo ? "auto" : "none",
          color: TextColor.primary,
        }}
      >
        <span style={{ fontSize: 13, fontWeight: 500 }}>{toast.text}</span>
        {undo ? (
          <button
            type="button"
            onClick={pressUndo}
            style={{ marginLeft: 12, border: 0, background: "none", padding: 0, cursor: "pointer", color: accent, fontWeight: 600, fontSize: 13 }}
          >
            {UNDO_LABEL[locale]}
          </button>
        ) : null}
      </motion.div>
    </div>
  );
}
