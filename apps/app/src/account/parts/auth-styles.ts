// The shared look of the account forms (and of the captcha's failure box).
import type { CSSProperties } from "react";

import { Border, Functional, Radius, Surface, TextColor, withAlpha } from "@/theme";

const row = (s: CSSProperties) => s;

export const authFormStyles = {
  form: row({ display: "flex", flexDirection: "column", gap: 16 }),
  modeForm: row({ background: Surface.card, borderRadius: Radius.card, overflow: "hidden" }),
  separator: row({ height: 1, marginLeft: 16, background: Border.hairline }),
  segmented: row({ display: "flex", flexDirection: "row", gap: 4 }),
  segment: row({ flex: 1, height: 32, borderRadius: 8, border: 0, display: "flex", alignItems: "center", justifyContent: "center", background: "transparent", cursor: "pointer" }),
  segmentMobile: row({ height: 44 }),
  segmentActive: row({ background: Surface.active }),
  segmentText: row({ fontSize: 15, lineHeight: "20px", fontWeight: 500, color: TextColor.secondary }),
  segmentTextActive: row({ color: TextColor.primary }),
  field: row({ display: "flex", flexDirection: "column", gap: 2, padding: "10px 16px 4px" }),
  label: row({ fontSize: 12, lineHeight: "16px", color: TextColor.secondary }),
  input: row({ height: 36, color: TextColor.primary, fontSize: 15, lineHeight: "20px", padding: 0, border: 0, outline: "none", background: "transparent", width: "100%" }),
  inputWrap: row({ height: 36, display: "flex", flexDirection: "row", alignItems: "center", gap: 8 }),
  passwordInput: row({ flex: 1, minWidth: 0, color: TextColor.primary, fontSize: 15, lineHeight: "20px", padding: 0, border: 0, outline: "none", background: "transparent" }),
  eyeButton: row({ width: 36, height: 36, borderRadius: 8, display: "flex", alignItems: "center", justifyContent: "center", border: 0, background: "transparent", cursor: "pointer" }),
  primaryButton: row({ height: 44, borderRadius: 10, display: "flex", alignItems: "center", justifyContent: "center", gap: 8, border: 0, cursor: "pointer" }),
  primaryButtonText: row({ fontSize: 15, lineHeight: "20px", fontWeight: 600 }),
  secondaryButton: row({
    height: 44,
    borderRadius: 10,
    background: Surface.hover,
    border: `1px solid ${Border.hover}`,
    display: "flex",
    alignItems: "center",
    justifyContent: "center",
    fontSize: 15,
    lineHeight: "20px",
    fontWeight: 500,
    color: TextColor.primary,
    cursor: "pointer",
  }),
  disabled: row({ opacity: 0.5 }),
  linkButton: row({
    minHeight: 44,
    padding: "0 8px",
    display: "flex",
    alignItems: "center",
    justifyContent: "center",
    border: 0,
    background: "transparent",
    fontSize: 14,
    lineHeight: "20px",
    color: TextColor.secondary,
    textAlign: "center",
    cursor: "pointer",
  }),
  errorBox: row({ display: "flex", flexDirection: "row", alignItems: "flex-start", gap: 8, borderRadius: 10, background: withAlpha(Functional.danger, 0.1), padding: 12 }),
  errorText: row({ fontSize: 13, lineHeight: "18px", color: Functional.danger }),
  infoBox: row({ borderRadius: 10, background: Surface.card, padding: 12 }),
  infoText: row({ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }),
} as const;
