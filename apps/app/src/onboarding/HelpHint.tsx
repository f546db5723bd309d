// The small "?" beside a label that opens one help entry, and the "How much?"
// link that opens the XP table. Each keeps only its own dialog's open state.
import { useState } from "react";

import { DIFFICULTY_LABELS, DIFFICULTY_LEVELS, DIFFICULTY_XP } from "@/lib/domain";
import { suggestCoins } from "@/rules/ledger";
import { useAppStore } from "@/store";
import { themeAccent } from "@/theme/palettes";
import { Border, Difficulty, Functional, TextColor, Typography } from "@/theme";

import { Dialog } from "@/components/Dialog";

import { HELP, type HelpId } from "./help-texts";
import { HELP_HINT_TEXT, XP_GUIDE_TEXT } from "./hint-texts";

function CloseButton({ label, onPress }: { label: string; onPress: () => void }) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  return (
    <div style={{ display: "flex", justifyContent: "flex-end" }}>
      <button
        type="button"
        onClick={onPress}
        style={{
          ...Typography.bodyMed,
          fontWeight: 600,
          height: 44,
          padding: "0 24px",
          borderRadius: 10,
          border: 0,
          cursor: "pointer",
          background: accent.primary,
          color: accent.onPrimary,
        }}
      >
        {label}
      </button>
    </div>
  );
}

export function HelpHint({ id }: { id: HelpId | (string & {}) }) {
  const [open, setOpen] = useState(false);
  const locale = useAppStore((s) => s.locale);
  const entry = HELP[locale][id as HelpId];
  if (!entry) return null;
  const text = HELP_HINT_TEXT[locale];
  return (
    <>
      <button
        type="button"
        aria-label={`${text.prefix}: ${entry.title}`}
        data-hit="44"
        onClick={() => setOpen(true)}
        style={{
          flex: "none",
          width: 16,
          height: 16,
          boxSizing: "border-box",
          borderRadius: 8,
          border: `1px solid ${Border.hover}`,
          background: "transparent",
          padding: 0,
          display: "inline-flex",
          alignItems: "center",
          justifyContent: "center",
          cursor: "pointer",
          fontSize: 10,
          lineHeight: "12px",
          fontWeight: 700,
          color: TextColor.secondary,
          verticalAlign: "middle",
        }}
      >
        ?
      </button>
      <Dialog visible={open} onDismiss={() => setOpen(false)} label={entry.title}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{entry.title}</div>
        <div style={{ ...Typography.body, color: TextColor.secondary }}>{entry.body}</div>
        <CloseButton label={text.close} onPress={() => setOpen(false)} />
      </Dialog>
    </>
  );
}

const NUM_COL = { width: 64, flex: "none", textAlign: "right", fontFamily: Typography.mono.fontFamily } as const;

export function XpGuideHint() {
  const [open, setOpen] = useState(false);
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  const t = XP_GUIDE_TEXT[locale];
  const row = (minHeight: number) => ({ display: "flex", alignItems: "center", minHeight, borderBottom: `1px solid ${Border.hairline}` }) as const;
  return (
    <>
      <button
        type="button"
        aria-label={t.title}
        onClick={() => setOpen(true)}
        style={{ ...Typography.caption, fontWeight: 500, color: accent.primary, background: "none", border: 0, padding: 0, cursor: "pointer" }}
      >
        {t.open}
      </button>
      <Dialog visible={open} onDismiss={() => setOpen(false)} label={t.title}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{t.title}</div>
        <div style={{ ...Typography.body, color: TextColor.secondary }}>{t.intro}</div>
        <div role="table">
          <div role="row" style={{ ...row(28), ...Typography.caption, color: TextColor.secondary }}>
            <span role="columnheader" style={{ flex: 1 }}>
              {t.difficulty}
            </span>
            <span role="columnheader" style={{ ...NUM_COL, fontFamily: undefined }}>
              XP
            </span>
            <span role="columnheader" style={{ ...NUM_COL, fontFamily: undefined }}>
              {t.coins}
            </span>
          </div>
          {DIFFICULTY_LEVELS.map((d) => (
            <div role="row" key={d} data-difficulty={d} style={row(32)}>
              <span role="cell" style={{ ...Typography.body, flex: 1, color: Difficulty[d] }}>
                {DIFFICULTY_LABELS[locale][d]}
              </span>
              <span role="cell" style={{ ...Typography.mono, ...NUM_COL, fontWeight: 600, color: Functional.xpGold }}>
                {DIFFICULTY_XP[d]}
              </span>
              <span role="cell" style={{ ...Typography.mono, ...NUM_COL, color: TextColor.primary }}>
                {suggestCoins(DIFFICULTY_XP[d])}
              </span>
            </div>
          ))}
        </div>
        <div style={{ ...Typography.small, color: TextColor.secondary }}>{t.bonus}</div>
        <div style={{ ...Typography.small, color: TextColor.secondary }}>{t.pace}</div>
        <CloseButton label={t.gotIt} onPress={() => setOpen(false)} />
      </Dialog>
    </>
  );
}
