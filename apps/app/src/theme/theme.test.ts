import { afterEach, describe, expect, it, vi } from "vitest";
import {
  accentTint,
  clampSidebarWidth,
  clampUiScale,
  fontStacks,
  onDanger,
  onFill,
  paletteVariables,
  PALETTE_IDS,
  PALETTES,
  pickPalette,
  resolveTheme,
  Surface,
  SYSTEM_STACK,
  themeAccent,
  withAlpha,
} from "@/theme";

afterEach(() => vi.unstubAllGlobals());

function osDark(dark: boolean) {
  vi.stubGlobal("window", {
    addEventListener() {},
    matchMedia: (q: string) => ({ matches: dark && q === "(prefers-color-scheme: dark)" }),
  });
}

describe("palette choice", () => {
  it.each([
    ["system", true, "dark"],
    ["system", false, "light"],
    ["amber", false, "amber"],
    ["light", true, "light"],
    ["neon", true, "dark"],
    [undefined, false, "light"],
  ] as const)("%s with dark OS %s is %s", (theme, dark, want) => {
    expect(pickPalette(theme, dark)).toBe(want);
  });

  it("follows the OS right now for system and unknown themes", () => {
    osDark(true);
    expect(resolveTheme("system")).toBe("dark");
    expect(resolveTheme("sepia")).toBe("dark");
    expect(themeAccent("system")).toEqual({ primary: "#64AEFF", onPrimary: "#04162B" });
    osDark(false);
    expect(resolveTheme("system")).toBe("light");
    expect(accentTint("violet")).toBe("rgba(167, 139, 245, 0.15)");
  });

  it("gives every palette all seven groups as --morvanith- variables", () => {
    for (const id of PALETTE_IDS) {
      const vars = paletteVariables(PALETTES[id]);
      expect(Object.keys(vars)).toHaveLength(7 + 3 + 4 + 2 + 3 + 5 + 6);
      for (const [name, colour] of Object.entries(vars)) {
        expect(name).toMatch(/^--morvanith-(surface|border|text|shadow|functional|difficulty|rank)-[a-zA-Z]+$/);
        expect(colour).toMatch(/^(#[0-9A-F]{6}|rgba\(\d+, \d+, \d+, 0\.\d+\))$/);
      }
    }
    expect(paletteVariables(PALETTES.morvanith)["--morvanith-surface-rail"]).toBe("#202731");
    expect(Surface.rail).toMatch(/^var\(--morvanith-surface-rail, #[0-9A-F]{6}\)$/);
  });
});

describe("colour helpers", () => {
  it("picks readable text for a fill", () => {
    expect(onFill("#F0B84E")).toBe("#1B1B1F");
    expect(onFill("#005CC2")).toBe("#FFFFFF");
    expect(onFill("#FFFFFF")).toBe("#1B1B1F");
    expect(onFill("var(--morvanith-surface-card, #FFFFFF)")).toBe("#FFFFFF");
    expect(onFill("#FFF")).toBe("#FFFFFF");
    expect(onDanger("light")).toBe("#FFFFFF");
    expect(onDanger("dark")).toBe("#1B1B1F");
  });

  it("adds alpha to hex colours and variable references", () => {
    expect(withAlpha("#FF6961", 0.5)).toBe("#FF696180");
    expect(withAlpha("#FF6961", 0.1)).toBe("#FF69611a");
    expect(withAlpha("#FF6961", 0)).toBe("#FF696100");
    expect(withAlpha("var(--x, #000000)", 0.25)).toBe("var(--morvanith-unset, color-mix(in srgb, var(--x, #000000) 25%, transparent))");
  });

  it("clamps the interface scale and the sidebar width", () => {
    expect(clampUiScale(1.234)).toBe(1.23);
    expect(clampUiScale(2)).toBe(1.4);
    expect(clampUiScale(0.5)).toBe(0.85);
    expect(clampUiScale(1.05)).toBe(1.05);
    expect(clampSidebarWidth(179.6)).toBe(180);
    expect(clampSidebarWidth(250.5)).toBe(251);
    expect(clampSidebarWidth(9999)).toBe(320);
  });
});

describe("font stacks", () => {
  it("falls back from the heading family to the running-text stack", () => {
    const { sans, display } = fontStacks("unbounded-onest");
    expect(sans).toBe(`'Onest', ${SYSTEM_STACK}`);
    expect(display).toBe(`'Unbounded', 'Onest', ${SYSTEM_STACK}`);
    expect(fontStacks("geist")).toEqual({ sans: `'Geist', ${SYSTEM_STACK}`, display: `'Geist', ${SYSTEM_STACK}` });
    expect(fontStacks("system")).toEqual({ sans: SYSTEM_STACK, display: SYSTEM_STACK });
  });
});
