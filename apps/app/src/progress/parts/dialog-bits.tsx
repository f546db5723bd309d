// The pieces the progress dialogs share: the one-line input and the footer
// with Cancel on the accent tint and the confirming button on the accent.
import type { CSSProperties } from "react";

import { PressableScale } from "@/components/PressableScale";
import { useAppStore } from "@/store";
import { accentTint, Border, Radius, Surface, TextColor, themeAccent } from "@/theme";

export const inputStyle: CSSProperties = {
  height: 44,
  boxSizing: "border-box",
  width: "100%",
  padding: "0 12px",
  borderRadius: Radius.chip + 2,
  border: `1px solid ${Border.hover}`,
  background: Surface.card,
  color: TextColor.primary,
  fontSize: 15,
  fontFamily: "inherit",
  outline: "none",
};

export function DialogButtons({
  cancel,
  confirm,
  onCancel,
  onConfirm,
  disabled,
}: {
  cancel: string;
  confirm: string;
  onCancel: () => void;
  onConfirm: () => void;
  disabled?: boolean;
}) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  const base: CSSProperties = { flex: 1, height: 44, border: 0, borderRadius: 10, fontSize: 14, fontWeight: 600, cursor: "pointer", fontFamily: "inherit" };
  return (
    <div style={{ display: "flex", gap: 12 }}>
      <PressableScale data-dialog-cancel="" onClick={onCancel} style={{ ...base, background: accentTint(theme), color: accent.primary }}>
        {cancel}
      </PressableScale>
      <PressableScale
        data-dialog-confirm=""
        disabled={disabled}
        onClick={disabled ? undefined : onConfirm}
        style={{ ...base, background: accent.primary, color: accent.onPrimary, opacity: disabled ? 0.5 : 1, cursor: disabled ? "default" : "pointer" }}
      >
        {confirm}
      </PressableScale>
    </div>
  );
}
