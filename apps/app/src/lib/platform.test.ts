import { afterEach, describe, expect, it, vi } from "vitest";
import { breakpointState, tierForWidth } from "@/lib/breakpoints";
import { atTimeEs, formatPercent, joinLabel, localeOption, LOCALES } from "@/lib/languages";
import { readLocal, wheelHasNowhereToGo, writeLocal, type Overflow } from "@/lib/platform";
import { isDesktopShell } from "@/platform/shell";

type Box = {
  overflow: Overflow;
  scrollTop: number;
  scrollLeft: number;
  scrollHeight: number;
  scrollWidth: number;
  clientHeight: number;
  clientWidth: number;
  parentElement: Box | null;
};

function box(over: Partial<Box>, parent: Box | null = null): Box {
  return {
    overflow: { x: "visible", y: "visible" },
    scrollTop: 0,
    scrollLeft: 0,
    scrollHeight: 100,
    scrollWidth: 100,
    clientHeight: 100,
    clientWidth: 100,
    parentElement: parent,
    ...over,
  };
}

const wheel = (target: Box, dx: number, dy: number) => wheelHasNowhereToGo(target as unknown as Element, dx, dy, (el) => (el as unknown as Box).overflow);

describe("wheelHasNowhereToGo", () => {
  const list = box({ overflow: { x: "hidden", y: "auto" }, scrollHeight: 500, clientHeight: 200 });
  const row = box({}, list);

  it("finds an ancestor that can still scroll", () => {
    expect(wheel(row, 0, 40)).toBe(false);
    list.scrollTop = 150;
    expect(wheel(row, 0, -40)).toBe(false);
    expect(wheel(row, 0, 40)).toBe(false);
  });

  it("treats one pixel short of the end as the end", () => {
    list.scrollTop = 299;
    expect(wheel(row, 0, 40)).toBe(true);
    list.scrollTop = 0;
    expect(wheel(row, 0, -40)).toBe(true);
  });

  it("follows the wheel's main axis", () => {
    list.scrollTop = 100;
    // horizontal wheel over a vertical list with no horizontal scroller
    expect(wheel(row, 30, 5)).toBe(true);
    expect(wheel(row, 0, 0)).toBe(false);
    const strip = box({ overflow: { x: "scroll", y: "hidden" }, scrollWidth: 900, clientWidth: 300 }, list);
    expect(wheel(box({}, strip), 30, 5)).toBe(false);
  });

  it("skips elements that clip without scrolling", () => {
    const clipped = box({ overflow: { x: "hidden", y: "hidden" }, scrollHeight: 800, clientHeight: 100 });
    expect(wheel(box({}, clipped), 0, 40)).toBe(true);
  });
});

describe("breakpoints", () => {
  it.each([
    [0, "mobile", [false, false, false, false]],
    [375, "mobile", [true, false, true, true]],
    [390, "mobile", [true, false, true, false]],
    [768, "tablet", [true, false, false, false]],
    [1023, "tablet", [true, false, false, false]],
    [1024, "desktop", [true, false, false, false]],
    [1150, "desktop", [false, true, false, false]],
    [1280, "desktop", [false, false, false, false]],
  ] as const)("%i px is %s", (width, tier, [narrow, tablet, mobile, small]) => {
    expect(tierForWidth(width)).toBe(tier);
    expect(breakpointState(width, 800)).toMatchObject({ tier, isNarrow: narrow, isTablet: tablet, isMobile: mobile, isSmallMobile: small });
  });
});

describe("language helpers", () => {
  it("joins labels with French spacing", () => {
    expect(joinLabel("Coins", 5, "fr")).toBe("Coins : 5");
    for (const l of LOCALES.filter((l) => l !== "fr")) expect(joinLabel("Coins", 5, l)).toBe("Coins: 5");
  });

  it("says 'at' in Spanish", () => {
    expect(atTimeEs("13:00")).toBe("a las 13:00");
    expect(atTimeEs("1:30")).toBe("a la 1:30");
    expect(atTimeEs("01:30")).toBe("a la 01:30");
    expect(atTimeEs("11:00")).toBe("a las 11:00");
  });

  it("formats percentages and finds options", () => {
    expect(formatPercent(40, "en")).toBe("40%");
    expect(formatPercent(40, "de")).toBe("40 %");
    expect(localeOption("uk").name).toBe("Українська");
    expect(localeOption("pt").id).toBe("en");
  });
});

describe("guarded globals", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("reads and writes nothing when storage throws", () => {
    const throwing = {
      getItem: () => {
        throw new Error("SecurityError");
      },
      setItem: () => {
        throw new Error("QuotaExceededError");
      },
    };
    vi.stubGlobal("localStorage", throwing);
    expect(readLocal("theme")).toBeNull();
    expect(() => writeLocal("theme", "dark")).not.toThrow();
  });

  it("recognises the desktop shell by its internals object, on each call", () => {
    vi.stubGlobal("window", {});
    expect(isDesktopShell()).toBe(false);
    vi.stubGlobal("window", { __MORVANITH_INTERNALS__: {} });
    expect(isDesktopShell()).toBe(true);
  });
});
