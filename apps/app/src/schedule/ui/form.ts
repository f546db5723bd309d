// The shared look of the schedule's dialogs: fields, inputs, the time row,
// titles, the button row and its buttons.
import type { CSSProperties } from "react";

import { Border, Fonts, Radius, Surface, TextColor, Typography } from "@/theme";

export const form = {
  field: { display: "flex", flexDirection: "column", gap: 6 },
  inputWrap: {
    minHeight: 40,
    boxSizing: "border-box",
    background: Surface.card,
    borderRadius: 10,
    border: `1px solid ${Border.hairline}`,
    padding: "0 12px",
    display: "flex",
    alignItems: "center",
  },
  input: { flex: 1, minWidth: 0, height: 38, border: 0, outline: "none", background: "transparent", color: TextColor.primary, fontSize: 15, fontFamily: "inherit", padding: 0 },
  mono: { fontFamily: Fonts.mono, fontWeight: 500, fontVariantNumeric: "tabular-nums" },
  timeRow: { display: "flex", gap: 8 },
  title: { ...Typography.h2, color: TextColor.primary },
  buttonRow: { display: "flex", flexWrap: "wrap", justifyContent: "space-between", gap: 12 },
  button: { height: 44, padding: "0 20px", borderRadius: 10, border: 0, fontSize: 15, fontWeight: 600, cursor: "pointer", fontFamily: "inherit" },
  disabled: { opacity: 0.5, cursor: "default" },
  box: { border: `1px solid ${Border.hairline}`, borderRadius: Radius.card, padding: 12 },
} satisfies Record<string, CSSProperties>;

export const notEditable: CSSProperties = { opacity: 0.5 };
