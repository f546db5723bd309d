// Design tokens. Each colour is a reference to its --morvanith-… custom
// property with the colour of the start palette as fallback, so that switching
// palettes only rewrites the properties on the document root and never
// re-renders a screen. The fallbacks matter only until that first write.

import type { CSSProperties } from "react";
import { colourVariable, osPrefersDark, PALETTES, pickPalette, type Palette } from "@/theme/palettes";

/** The palette "system" resolved to when this module loaded. */
const START = PALETTES[pickPalette("system", osPrefersDark())];

type Refs<G extends keyof Palette> = { readonly [K in keyof Palette[G]]: string };

function refs<G extends keyof Palette>(group: G): Refs<G> {
  const out: Record<string, string> = {};
  for (const [name, colour] of Object.entries(START[group])) out[name] = `var(${colourVariable(group, name)}, ${colour})`;
  return out as Refs<G>;
}

export const Surface = refs("surface");
export const Border = refs("border");
export const TextColor = refs("text");
export const Functional = refs("functional");
export const Difficulty = refs("difficulty");
export const Rank = refs("rank");
export const ShadowColor = refs("shadow");

export const Radius = { chip: 8, card: 12, toggle: 16, panel: 12, screen: 0, sheet: 16, menu: 12 } as const;
export const Inset = { card: 14, row: 12 } as const;
export const Spacing = { half: 2, one: 4, two: 8, three: 16, four: 24, five: 32, six: 64 } as const;
export const BottomTabInset = 0;
export const SidebarWidth = { expanded: 264, collapsed: 60, min: 180, max: 320 } as const;
export const ContentMaxWidth = 1280;
export const UiScale = { min: 0.85, max: 1.4, step: 0.05, default: 1 } as const;
export const IS_BETA = true;

export const Shadow = {
  thumb: `0 1px 2px ${ShadowColor.key}, 0 2px 6px ${ShadowColor.ambient}`,
  control: `0 1px 2px ${ShadowColor.key}, 0 4px 12px ${ShadowColor.ambient}`,
  float: `0 2px 6px ${ShadowColor.key}, 0 12px 28px ${ShadowColor.ambient}`,
  overlay: `0 1px 4px ${ShadowColor.key}, 0 16px 40px ${ShadowColor.ambient}`,
} as const;

export const TitleShadow = `0 1px 6px ${ShadowColor.key}`;

export const ControlFill: CSSProperties = {
  backgroundColor: Surface.card,
  borderWidth: 0.5,
  borderStyle: "solid",
  borderColor: Border.hover,
};

export const OverlaySurface: CSSProperties = {
  borderRadius: Radius.sheet,
  borderWidth: 1,
  borderStyle: "solid",
  borderColor: Border.hover,
  boxShadow: Shadow.overlay,
};

export const FloatSurface: CSSProperties = {
  backgroundColor: Surface.elevated,
  borderRadius: Radius.menu,
  borderWidth: 1,
  borderStyle: "solid",
  borderColor: Border.hover,
  boxShadow: Shadow.float,
};

const routerColours = {
  text: TextColor.primary,
  background: Surface.canvas,
  backgroundElement: Surface.card,
  backgroundSelected: Surface.active,
  textSecondary: TextColor.secondary,
};

export const Colors = { light: routerColours, dark: routerColours } as const;

export function clampSidebarWidth(width: number): number {
  return Math.round(Math.min(SidebarWidth.max, Math.max(SidebarWidth.min, width)));
}

export function clampUiScale(scale: number): number {
  return Math.round(Math.min(UiScale.max, Math.max(UiScale.min, scale)) * 100) / 100;
}
