// The six colour palettes, their accents, and the choice of palette for a
// theme setting. The root layout writes the chosen palette into the
// --morvanith-… custom properties; the tokens in ./tokens only refer to them.

import { useEffect, useState } from "react";
import { hasDom } from "@/lib/platform";

export const PALETTE_IDS = ["light", "dark", "morvanith", "amber", "cool", "violet"] as const;
export type PaletteId = (typeof PALETTE_IDS)[number];

export type Palette = {
  surface: { rail: string; sunken: string; canvas: string; card: string; elevated: string; hover: string; active: string };
  border: { hairline: string; grid: string; hover: string };
  text: { primary: string; secondary: string; muted: string; dim: string };
  shadow: { key: string; ambient: string };
  functional: { xpGold: string; success: string; danger: string };
  difficulty: { trivial: string; easy: string; medium: string; hard: string; epic: string };
  rank: { bronze: string; silver: string; gold: string; platinum: string; sapphire: string; amethyst: string };
};

type OwnColours = Pick<Palette, "surface" | "border" | "text" | "shadow">;
type SharedColours = Pick<Palette, "functional" | "difficulty" | "rank">;

const LIGHT_SHARED: SharedColours = {
  functional: { xpGold: "#9A4B00", success: "#1F7A36", danger: "#C4001A" },
  difficulty: { trivial: "#6E6E73", easy: "#1F7A36", medium: "#007482", hard: "#B84800", epic: "#7B3FD4" },
  rank: { bronze: "#8A5A2B", silver: "#636366", gold: "#8A6500", platinum: "#4D7076", sapphire: "#1F5FB8", amethyst: "#8A3FC4" },
};

const DARK_SHARED: SharedColours = {
  functional: { xpGold: "#FF9F0A", success: "#30D158", danger: "#FF6961" },
  difficulty: { trivial: "#98989D", easy: "#30D158", medium: "#40C8E0", hard: "#FF8A3D", epic: "#C77DF5" },
  rank: { bronze: "#D9A066", silver: "#AEAEB2", gold: "#FFD60A", platinum: "#9FC4CA", sapphire: "#409CFF", amethyst: "#C77DF5" },
};

function own(
  [rail, sunken, canvas, card, elevated, hover, active]: string[],
  [hairline, grid, borderHover]: string[],
  [primary, secondary, muted, dim]: string[],
  [key, ambient]: string[],
): OwnColours {
  return {
    surface: { rail, sunken, canvas, card, elevated, hover, active },
    border: { hairline, grid, hover: borderHover },
    text: { primary, secondary, muted, dim },
    shadow: { key, ambient },
  };
}

export const PALETTES: Readonly<Record<PaletteId, Palette>> = {
  light: {
    ...own(
      ["#E8E8ED", "#EBEBF0", "#F5F5F7", "#FFFFFF", "#FFFFFF", "#F0F0F3", "#E5E5EA"],
      ["#E5E5EA", "#D1D1D6", "#C6C6C8"],
      ["#1D1D1F", "#636366", "#636366", "#AEAEB2"],
      ["rgba(29, 29, 32, 0.10)", "rgba(29, 29, 32, 0.14)"],
    ),
    ...LIGHT_SHARED,
  },
  dark: {
    ...own(
      ["#262628", "#19191B", "#1C1C1E", "#2C2C2E", "#3A3A3C", "#333336", "#3A3A3C"],
      ["#38383A", "#48484A", "#545458"],
      ["#F5F5F7", "#A5A5AA", "#A5A5AA", "#545458"],
      ["rgba(3, 3, 4, 0.50)", "rgba(3, 3, 4, 0.36)"],
    ),
    ...DARK_SHARED,
  },
  morvanith: {
    ...own(
      ["#202731", "#131A23", "#161D27", "#262D37", "#333B46", "#2C343F", "#333B46"],
      ["#313944", "#414954", "#4D5561"],
      ["#F2F6FB", "#9EA6B3", "#9EA6B3", "#4D5561"],
      ["rgba(1, 3, 10, 0.50)", "rgba(1, 3, 10, 0.36)"],
    ),
    ...DARK_SHARED,
  },
  amber: {
    ...own(
      ["#2B251F", "#1E1812", "#211B15", "#312B25", "#3F3933", "#38322C", "#3F3933"],
      ["#3D3731", "#4D4740", "#5A534C"],
      ["#F8F5F1", "#ABA49E", "#ABA49E", "#5A534C"],
      ["rgba(6, 3, 1, 0.50)", "rgba(6, 3, 1, 0.36)"],
    ),
    ...DARK_SHARED,
  },
  cool: {
    ...own(
      ["#22272D", "#151A20", "#181D23", "#282D33", "#353B42", "#2F343B", "#353B42"],
      ["#343940", "#434950", "#4F555C"],
      ["#F3F6F9", "#A0A6AD", "#A0A6AD", "#4F555C"],
      ["rgba(1, 3, 7, 0.50)", "rgba(1, 3, 7, 0.36)"],
    ),
    ...DARK_SHARED,
  },
  violet: {
    ...own(
      ["#29242F", "#1C1722", "#1F1A25", "#2F2A35", "#3D3844", "#36313D", "#3D3844"],
      ["#3B3642", "#4B4552", "#57525F"],
      ["#F7F4FA", "#ABA4B2", "#ABA4B2", "#57525F"],
      ["rgba(5, 2, 8, 0.50)", "rgba(5, 2, 8, 0.36)"],
    ),
    ...DARK_SHARED,
  },
};

export type Accent = { primary: string; onPrimary: string };

const ACCENTS: Readonly<Record<PaletteId, Accent & { tint: string }>> = {
  light: { primary: "#005CC2", onPrimary: "#FFFFFF", tint: "rgba(0, 92, 194, 0.10)" },
  dark: { primary: "#64AEFF", onPrimary: "#04162B", tint: "rgba(100, 174, 255, 0.14)" },
  morvanith: { primary: "#95B2DC", onPrimary: "#08101E", tint: "rgba(149, 178, 220, 0.15)" },
  amber: { primary: "#F0B84E", onPrimary: "#241703", tint: "rgba(240, 184, 78, 0.13)" },
  cool: { primary: "#6BA6F0", onPrimary: "#0B1626", tint: "rgba(107, 166, 240, 0.15)" },
  violet: { primary: "#A78BF5", onPrimary: "#1B1230", tint: "rgba(167, 139, 245, 0.15)" },
};

/** Colour keys of life spheres; the same in every palette. */
export const Sphere = {
  career: "#6D9DE0",
  health: "#6EC79B",
  finance: "#EAB308",
  relations: "#C084FC",
  growth: "#E8734A",
  rest: "#9FBFC4",
} as const;

export const Scrim = "rgba(0,0,0,0.45)";

export const DARK_QUERY = "(prefers-color-scheme: dark)";

function isPaletteId(id: unknown): id is PaletteId {
  return typeof id === "string" && (PALETTE_IDS as readonly string[]).includes(id);
}

/** "system" and unknown ids follow the operating system's appearance. */
export function pickPalette(id: unknown, osDark: boolean): PaletteId {
  if (isPaletteId(id)) return id;
  return osDark ? "dark" : "light";
}

export function osPrefersDark(): boolean {
  return typeof window !== "undefined" && typeof window.matchMedia === "function" && window.matchMedia(DARK_QUERY).matches;
}

export function resolveTheme(theme: unknown): PaletteId {
  return pickPalette(theme, osPrefersDark());
}

export function surfacesFor(theme: unknown): Palette {
  return PALETTES[resolveTheme(theme)];
}

export function themeAccent(theme: unknown): Accent {
  const { primary, onPrimary } = ACCENTS[resolveTheme(theme)];
  return { primary, onPrimary };
}

export function accentTint(theme: unknown): string {
  return ACCENTS[resolveTheme(theme)].tint;
}

/** The custom property of a colour: --morvanith-<group>-<name>. */
export function colourVariable(group: keyof Palette, name: string): string {
  return `--morvanith-${group}-${name}`;
}

/** Every custom property of a palette with its colour, for writing onto the document root. */
export function paletteVariables(palette: Palette): Record<string, string> {
  const vars: Record<string, string> = {};
  for (const [group, colours] of Object.entries(palette) as [keyof Palette, Record<string, string>][]) {
    for (const [name, colour] of Object.entries(colours)) vars[colourVariable(group, name)] = colour;
  }
  return vars;
}

/**
 * A translucent form of a colour. A variable reference cannot be given an
 * alpha directly, so it is mixed with transparent; the wrapping variable is
 * never defined, so its fallback (the mix) always applies.
 */
export function withAlpha(colour: string, alpha: number): string {
  if (colour.startsWith("var(")) {
    return `var(--morvanith-unset, color-mix(in srgb, ${colour} ${Math.round(100 * alpha)}%, transparent))`;
  }
  if (/^#[0-9a-fA-F]{6}$/.test(colour)) {
    return (
      colour +
      Math.round(255 * alpha)
        .toString(16)
        .padStart(2, "0")
    );
  }
  return colour;
}

/** Dark or white text for a filled background, by the fill's relative luminance. */
export function onFill(colour: string): "#1B1B1F" | "#FFFFFF" {
  if (!/^#[0-9a-fA-F]{6}$/.test(colour)) return "#FFFFFF";
  const channel = (offset: number) => {
    const c = Number.parseInt(colour.slice(offset, offset + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  };
  const luminance = 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
  return luminance > 0.2 ? "#1B1B1F" : "#FFFFFF";
}

export function onDanger(theme: unknown): "#1B1B1F" | "#FFFFFF" {
  return onFill(surfacesFor(theme).functional.danger);
}

/** Whether the OS prefers a dark appearance, kept live. */
export function useOsDark(): boolean {
  const [dark, setDark] = useState(osPrefersDark);
  useEffect(() => {
    if (!hasDom || typeof window.matchMedia !== "function") return;
    const query = window.matchMedia(DARK_QUERY);
    const onChange = () => setDark(query.matches);
    query.addEventListener("change", onChange);
    onChange();
    return () => query.removeEventListener("change", onChange);
  }, []);
  return dark;
}
