// Font presets, font stacks and text styles. The families are declared in
// ./fonts.css and served from our own origin.

import type { CSSProperties } from "react";
import { readLocal } from "@/lib/platform";

export const FONT_PRESETS = ["geist", "unbounded-onest", "onest", "manrope", "rubik", "system"] as const;
export type FontPreset = (typeof FONT_PRESETS)[number];
export const DEFAULT_FONT_PRESET: FontPreset = "geist";
export const FONT_PRESET_KEY = "font-preset";

export const SYSTEM_STACK = "-apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, system-ui, sans-serif";
export const BRAND_STACK = "'Space Grotesk', system-ui, sans-serif";

/** Running text and heading family of each preset; null means the system stack. */
const FAMILIES: Readonly<Record<FontPreset, { text: string | null; heading: string | null }>> = {
  geist: { text: "Geist", heading: "Geist" },
  "unbounded-onest": { text: "Onest", heading: "Unbounded" },
  onest: { text: "Onest", heading: "Onest" },
  manrope: { text: "Manrope", heading: "Manrope" },
  rubik: { text: "Rubik", heading: "Rubik" },
  system: { text: null, heading: null },
};

export function isFontPreset(value: unknown): value is FontPreset {
  return typeof value === "string" && (FONT_PRESETS as readonly string[]).includes(value);
}

export function readFontPreset(): FontPreset {
  const stored = readLocal(FONT_PRESET_KEY);
  return isFontPreset(stored) ? stored : DEFAULT_FONT_PRESET;
}

export function fontStacks(preset: FontPreset): { sans: string; display: string } {
  const { text, heading } = FAMILIES[preset] ?? FAMILIES[DEFAULT_FONT_PRESET];
  const sans = text ? `'${text}', ${SYSTEM_STACK}` : SYSTEM_STACK;
  const display = heading && heading !== text ? `'${heading}', ${sans}` : sans;
  return { sans, display };
}

/** The stack a font picker previews the preset in. */
export function previewFamily(preset: FontPreset): string {
  return fontStacks(preset).display;
}

/** The preset read when the module loaded; the token fallbacks use its stacks. */
export const ACTIVE_FONT_PRESET: FontPreset = readFontPreset();
const activeStacks = fontStacks(ACTIVE_FONT_PRESET);

export const Fonts = {
  sans: `var(--morvanith-font-sans, ${activeStacks.sans})`,
  display: `var(--morvanith-font-display, ${activeStacks.display})`,
  // Numbers use the running-text family.
  mono: `var(--morvanith-font-sans, ${activeStacks.sans})`,
  brand: BRAND_STACK,
} as const;

export const FontsMedium = { sans: Fonts.sans, mono: Fonts.mono } as const;

function style(family: string, size: number, lineHeight: number, weight: number, letterSpacing?: number): CSSProperties {
  const s: CSSProperties = { fontFamily: family, fontSize: size, lineHeight: `${lineHeight}px`, fontWeight: weight };
  if (letterSpacing !== undefined) s.letterSpacing = letterSpacing;
  return s;
}

export const Typography = {
  display: style(Fonts.display, 28, 34, 700, 0.2),
  h1: style(Fonts.display, 22, 28, 700),
  h2: style(Fonts.display, 17, 22, 700),
  h3: style(Fonts.sans, 15, 20, 600),
  body: style(Fonts.sans, 15, 22, 400),
  bodyMed: style(Fonts.sans, 15, 22, 500),
  small: style(Fonts.sans, 13, 18, 400),
  smallMed: style(Fonts.sans, 13, 18, 500),
  caption: style(Fonts.sans, 12, 16, 400),
  mono: style(Fonts.mono, 13, 18, 500),
  monoLg: style(Fonts.mono, 20, 26, 600),
  monoXl: style(Fonts.mono, 32, 40, 700),
} as const satisfies Record<string, CSSProperties>;
