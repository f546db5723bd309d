// The toast at the bottom right of the window.
import { motion } from "motion/react";

import type { Locale } from "@/lib/languages";
import { Spring } from "@/lib/motion";
import { Border, Shadow, Surface, TextColor } from "@/theme";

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

export function Toast({ toast, locale = "en", accent }: { toast: ToastValue | null; locale?: Locale; accent?: string }) {
  if (!toast) return null;
  const undo = !!toast.onUndo;
  return (
    <motion.div
      key={toast.id}
      role="status"
      aria-live="polite"
      initial={{ opacity: 0, y: 12 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ type: "spring", ...Spring.snappy }}
      style={{
        position: "fixed",
        right: 24,
        bottom: 24,
        minHeight: 36,
        boxSizing: "border-box",
        padding: "9px 14px",
        borderRadius: 10,
        background: Surface.elevated,
        border: `1px solid ${Border.hover}`,
        boxShadow: Shadow.overlay,
        zIndex: 200,
        maxWidth: "min(480px, calc(100vw - 48px))",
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
  );
}
