// The notice about changes the disk refused. It stays until the user
// dismisses it, and counts every change taken back meanwhile; a toast that
// fades after a few seconds is easy to miss while work is being lost.
import { useRef } from "react";

import type { Locale } from "@/lib/languages";
import { useUnsavedChanges } from "@/store/unsaved";
import { Border, Functional, Shadow, Surface, TextColor } from "@/theme";

import { floatingBase, floatingGap, useFloatingRoom, useReportFloatingRoom } from "./floating-room";
import { UNSAVED_TEXTS } from "./unsaved-texts";

export function UnsavedNotice({ locale = "en", accent, mobileShell = false }: { locale?: Locale; accent?: string; mobileShell?: boolean }) {
  const { undone, refusing, storageFull, dismiss } = useUnsavedChanges();
  const ref = useRef<HTMLDivElement>(null);
  const gap = floatingGap(mobileShell);
  // Stacked above the cards and the toast, in the strip the page and the tour keep free.
  const below = useFloatingRoom((s) => s.room.cards + s.room.toast);
  useReportFloatingRoom("notice", ref, undone > 0, gap);
  if (undone === 0) return null;
  const t = UNSAVED_TEXTS[locale] ?? UNSAVED_TEXTS.en;
  const text = !refusing ? t.resumed : storageFull ? t.full : t.refusing;
  return (
    <div
      ref={ref}
      role="alert"
      data-unsaved-notice=""
      style={{
        position: "fixed",
        left: "50%",
        transform: "translateX(-50%)",
        bottom: floatingBase(mobileShell, below + gap),
        boxSizing: "border-box",
        padding: "12px 16px",
        borderRadius: 12,
        background: Surface.elevated,
        border: `1px solid ${refusing ? Functional.danger : Border.hover}`,
        boxShadow: Shadow.overlay,
        zIndex: 210,
        width: "min(480px, calc(100vw - 32px))",
        display: "flex",
        gap: 12,
        alignItems: "flex-start",
        color: TextColor.primary,
      }}
    >
      <div style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column", gap: 4 }}>
        <span style={{ fontSize: 13, fontWeight: 600, color: refusing ? Functional.danger : TextColor.primary }}>{t.title}</span>
        <span style={{ fontSize: 13 }}>{text}</span>
        <span style={{ fontSize: 12, color: TextColor.secondary }}>{t.count.replace("{n}", String(undone))}</span>
      </div>
      <button type="button" onClick={dismiss} style={{ border: 0, background: "none", padding: "2px 0", cursor: "pointer", color: accent, fontWeight: 600, fontSize: 13 }}>
        {t.dismiss}
      </button>
    </div>
  );
}
