// The document-wide effects of the root layout: palette and font variables,
// the window title, and the guards against stray scrolling and pinching.
import { useEffect, useLayoutEffect, useRef } from "react";

import { hasDom, wheelHasNowhereToGo, type Overflow } from "@/lib/platform";
import type { Locale } from "@/lib/languages";
import { fontStacks, type FontPreset } from "@/theme/fonts";
import { paletteVariables, PALETTES, pickPalette, themeAccent } from "@/theme/palettes";

import { screenTitle } from "./screen-title";

/** "#RRGGBB" as rgba() with the given alpha; other colour texts are returned unchanged. */
export function translucent(hex: string, alpha: number): string {
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex);
  if (!m) return hex;
  return `rgba(${Number.parseInt(m[1], 16)},${Number.parseInt(m[2], 16)},${Number.parseInt(m[3], 16)},${alpha})`;
}

/** Every custom property the theme writes on the document root, and the colour scheme. */
export function themeVariables(theme: unknown, osDark: boolean): { vars: Record<string, string>; scheme: "light" | "dark" } {
  const id = pickPalette(theme, osDark);
  const palette = PALETTES[id];
  const accent = themeAccent(id).primary;
  const vars = {
    "--morvanith-accent": accent,
    "--morvanith-accent-translucent": translucent(accent, 0.55),
    ...paletteVariables(palette),
  };
  // A palette is light when its canvas is; the named palettes carry no flag of their own.
  const scheme = isLightColour(palette.surface.canvas) ? "light" : "dark";
  return { vars, scheme };
}

function isLightColour(hex: string): boolean {
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})/i.exec(hex);
  if (!m) return true;
  const [r, g, b] = [m[1], m[2], m[3]].map((h) => Number.parseInt(h, 16));
  return 0.299 * r + 0.587 * g + 0.114 * b > 140;
}

export function useThemeVariables(theme: unknown, osDark: boolean): void {
  useEffect(() => {
    if (!hasDom) return;
    const { vars, scheme } = themeVariables(theme, osDark);
    const root = document.documentElement;
    for (const [name, value] of Object.entries(vars)) root.style.setProperty(name, value);
    root.style.setProperty("color-scheme", scheme);
  }, [theme, osDark]);
}

export function useFontVariables(font: FontPreset): void {
  useEffect(() => {
    if (!hasDom) return;
    const stacks = fontStacks(font);
    document.documentElement.style.setProperty("--morvanith-font-sans", stacks.sans);
    document.documentElement.style.setProperty("--morvanith-font-display", stacks.display);
  }, [font]);
}

export function useWindowTitle(path: string, locale: Locale, ready: boolean): void {
  useEffect(() => {
    if (!hasDom || !ready) return;
    document.title = screenTitle(path, locale);
  }, [path, locale, ready]);
}

function computedOverflow(el: Element): Overflow {
  const s = getComputedStyle(el);
  return { x: s.overflowX, y: s.overflowY };
}

/** Keeps the web view from rubber-banding or chaining a scroll that no element can take. */
export function useScrollGuards(): void {
  useEffect(() => {
    if (!hasDom) return;
    const onWheel = (event: WheelEvent) => {
      if (event.ctrlKey && !event.metaKey && !event.altKey && !event.shiftKey) return;
      const target = event.target instanceof Element ? event.target : null;
      if (wheelHasNowhereToGo(target, event.deltaX, event.deltaY, computedOverflow)) event.preventDefault();
    };
    window.addEventListener("wheel", onWheel, { passive: false });
    const onGesture = (event: Event) => event.preventDefault();
    const touch = typeof navigator !== "undefined" && navigator.maxTouchPoints > 0;
    if (touch) window.addEventListener("gesturestart", onGesture);
    return () => {
      window.removeEventListener("wheel", onWheel);
      if (touch) window.removeEventListener("gesturestart", onGesture);
    };
  }, []);
}

/** Set on the document root for the frame in which the interface scale changes. */
export const RESCALING_ATTR = "data-rescaling";

/**
 * A change of the interface scale changes the root's zoom, and WebKitGTK
 * (2.50; Chromium does not) treats that as a change of every transitioned
 * length below it: the sidebar's width, group heights and the title bar's
 * inset then glide for a third of a second, rows re-wrap meanwhile, and the
 * control the user just pressed moves away from under the pointer. The new
 * scale is applied with transitions off (`index.html` holds the rule) and
 * they come back two frames later, once the new values are settled.
 */
export function useStillRescale(scale: number): void {
  const last = useRef(scale);
  useLayoutEffect(() => {
    if (!hasDom || last.current === scale) return;
    last.current = scale;
    const root = document.documentElement;
    root.setAttribute(RESCALING_ATTR, "");
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(() => root.removeAttribute(RESCALING_ATTR));
    });
    return () => {
      cancelAnimationFrame(frame);
      root.removeAttribute(RESCALING_ATTR);
    };
  }, [scale]);
}
