import { useEffect, useLayoutEffect, useState, type CSSProperties } from "react";
import { Icon } from "@/components/Icon";
import { HelpHint, XpGuideHint } from "@/onboarding/HelpHint";
import {
  accentTint,
  BRAND_STACK,
  Border,
  fontStacks,
  FONT_PRESETS,
  onFill,
  PALETTE_IDS,
  PALETTES,
  paletteVariables,
  pickPalette,
  Radius,
  Shadow,
  Spacing,
  Surface,
  TextColor,
  themeAccent,
  Typography,
  useOsDark,
  type Palette,
} from "@/theme";

const ICONS = [
  "today",
  "task_alt",
  "calendar_month",
  "repeat",
  "flag",
  "trending_up",
  "redeem",
  "bar_chart",
  "smart_toy",
  "settings",
  "local_fire_department",
  "bolt",
  "notifications",
  "search",
  "add",
  "close",
];

const SAMPLE = "Close 3 tasks — Закрой 3 задачи — Câștigă 40 XP — Überfälliges — Épique 0123456789";

/** Writes the resolved palette and the default font stacks onto the document root, as the root layout does. */
export function useRootTheme(theme: string) {
  const osDark = useOsDark();
  const id = pickPalette(theme, osDark);
  useLayoutEffect(() => {
    const root = document.documentElement;
    for (const [name, value] of Object.entries(paletteVariables(PALETTES[id]))) root.style.setProperty(name, value);
    const stacks = fontStacks("geist");
    root.style.setProperty("--morvanith-font-sans", stacks.sans);
    root.style.setProperty("--morvanith-font-display", stacks.display);
    root.style.colorScheme = id === "light" ? "light" : "dark";
    document.body.style.margin = "0";
    document.body.style.background = Surface.canvas;
    document.body.style.color = TextColor.primary;
  }, [id]);
  return id;
}

const section: CSSProperties = { padding: Spacing.four, display: "flex", flexDirection: "column", gap: Spacing.three };
const card: CSSProperties = {
  background: Surface.card,
  border: `1px solid ${Border.hairline}`,
  borderRadius: Radius.card,
  boxShadow: Shadow.control,
  padding: 14,
};

function Swatches({ id, palette }: { id: (typeof PALETTE_IDS)[number]; palette: Palette }) {
  const accent = themeAccent(id);
  return (
    <div style={{ ...card, background: palette.surface.canvas, color: palette.text.primary, minWidth: 0 }} data-palette={id}>
      <div style={{ ...Typography.h3, marginBottom: Spacing.two, display: "flex", justifyContent: "space-between" }}>
        <span>{id}</span>
        <span style={{ background: accent.primary, color: accent.onPrimary, borderRadius: Radius.chip, padding: "0 8px" }}>accent</span>
      </div>
      {(Object.keys(palette) as (keyof Palette)[]).map((group) => (
        <div key={group} style={{ display: "flex", flexWrap: "wrap", gap: 4, marginBottom: 6, alignItems: "center" }}>
          <span style={{ ...Typography.caption, width: 70, color: palette.text.secondary }}>{group}</span>
          {Object.entries(palette[group]).map(([name, colour]) => (
            <span
              key={name}
              title={`--morvanith-${group}-${name}: ${colour}`}
              style={{
                width: 22,
                height: 22,
                borderRadius: 6,
                background: colour,
                border: `1px solid ${palette.border.grid}`,
                color: onFill(colour),
                fontSize: 9,
                display: "inline-flex",
                alignItems: "center",
                justifyContent: "center",
              }}
            >
              {name.slice(0, 2)}
            </span>
          ))}
        </div>
      ))}
      <div style={{ ...Typography.caption, background: accentTint(id), borderRadius: Radius.chip, padding: "2px 6px" }}>selected row tint</div>
    </div>
  );
}

export function Gallery() {
  const id = useRootTheme("system");
  const [ready, setReady] = useState(false);
  useEffect(() => {
    void document.fonts.ready.then(() => setReady(true));
  }, []);
  return (
    <main data-gallery-ready={ready ? "1" : "0"} data-palette-active={id} style={{ fontFamily: fontStacks("geist").sans }}>
      <section style={section}>
        <div style={{ ...Typography.display, fontFamily: BRAND_STACK }}>morvanith theme gallery</div>
        <div style={{ ...Typography.small, color: TextColor.secondary }}>Active palette: {id} (follows the system appearance)</div>
      </section>
      <section style={{ ...section, display: "grid", gridTemplateColumns: "repeat(3, minmax(0, 1fr))" }}>
        {PALETTE_IDS.map((p) => (
          <Swatches key={p} id={p} palette={PALETTES[p]} />
        ))}
      </section>
      <section style={section}>
        <div style={Typography.h1}>Type scale</div>
        <div style={{ ...card, display: "flex", flexDirection: "column", gap: 6 }}>
          {Object.entries(Typography).map(([name, style]) => (
            <div key={name} style={{ display: "flex", gap: Spacing.three, alignItems: "baseline" }}>
              <span style={{ ...Typography.caption, width: 70, color: TextColor.muted }}>{name}</span>
              <span style={style}>{name.startsWith("mono") ? "12 345 XP · 1 280 coins" : "Good morning — Доброе утро"}</span>
            </div>
          ))}
        </div>
      </section>
      <section style={section}>
        <div style={Typography.h1}>Font presets</div>
        <div style={{ ...card, display: "flex", flexDirection: "column", gap: 8 }}>
          {FONT_PRESETS.map((preset) => {
            const stacks = fontStacks(preset);
            return (
              <div key={preset} data-font-preset={preset}>
                <div style={{ ...Typography.h2, fontFamily: stacks.display }}>{preset}: Level 12 · Уровень 12</div>
                <div style={{ ...Typography.body, fontFamily: stacks.sans }}>{SAMPLE}</div>
              </div>
            );
          })}
          <div style={{ ...Typography.h2, fontFamily: BRAND_STACK }}>brand: Space Grotesk</div>
        </div>
      </section>
      <section style={section} data-gallery-section="hints">
        <div style={Typography.h1}>Help hints</div>
        <div style={{ ...card, display: "flex", flexDirection: "column", gap: Spacing.three }}>
          {(["taskType", "difficulty", "escrow", "quests", "loadNorm", "bonusXp"] as const).map((id) => (
            <div key={id} style={{ display: "flex", alignItems: "center", gap: 6 }}>
              <span style={{ ...Typography.smallMed, color: TextColor.secondary }}>{id}</span>
              <HelpHint id={id} />
              {id === "bonusXp" ? <XpGuideHint /> : null}
            </div>
          ))}
        </div>
      </section>
      <section style={section}>
        <div style={Typography.h1}>Icons</div>
        <div style={{ ...card, display: "flex", flexWrap: "wrap", gap: Spacing.three }}>
          {ICONS.map((name) => (
            <span key={name} style={{ display: "inline-flex", flexDirection: "column", alignItems: "center", width: 88, gap: 4 }}>
              <Icon name={name} size={28} color={TextColor.primary} className="gallery-icon" />
              <span style={{ ...Typography.caption, color: TextColor.secondary }}>{name}</span>
            </span>
          ))}
        </div>
      </section>
    </main>
  );
}
