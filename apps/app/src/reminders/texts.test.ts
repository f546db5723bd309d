import { describe, expect, it } from "vitest";

import { LOCALES } from "@/lib/languages";

import { COMEBACK, EVENING_DONE, EVENING_FUTURE, EVENING_NOTHING, FINISH_GOAL, FINISH_STAGE, MORNING_EMPTY, MORNING_TITLES, PHRASES, fill, fnv1a, pick } from "./texts";

describe("pick", () => {
  it.each([
    ["", 2_166_136_261],
    ["a", 0xe40c292c],
    ["foobar", 0xbf9cf968],
  ])("FNV-1a of %j is %i", (seed, hash) => expect(fnv1a(seed)).toBe(hash));

  it("chooses by the hash, the same every time, and varies from day to day", () => {
    const pool = ["0", "1", "2", "3", "4", "5"];
    expect(pick(pool, "a")).toBe(String(0xe40c292c % 6));
    const week = Array.from({ length: 7 }, (_, i) => pick(pool, `dailyPlan:2026-03-0${i + 1}`));
    expect(new Set(week).size).toBeGreaterThan(1);
    expect(week).toEqual(Array.from({ length: 7 }, (_, i) => pick(pool, `dailyPlan:2026-03-0${i + 1}`)));
  });
});

describe("every language", () => {
  const pairs = { MORNING_EMPTY, EVENING_NOTHING, EVENING_DONE, EVENING_FUTURE, COMEBACK, FINISH_STAGE, FINISH_GOAL };
  const holes: Record<string, string[]> = { EVENING_DONE: ["{s}"], FINISH_STAGE: ["{t}", "{p}"], FINISH_GOAL: ["{t}", "{p}"] };
  it.each(LOCALES)("%s has six variants per pool, each placeholder once in each body", (locale) => {
    expect(MORNING_TITLES[locale]).toHaveLength(6);
    for (const [name, pool] of Object.entries(pairs)) {
      expect(pool[locale], name).toHaveLength(6);
      for (const [title, body] of pool[locale]) {
        expect(title.trim(), name).not.toBe("");
        for (const hole of holes[name] ?? []) expect(body.split(hole).length - 1, `${name} ${body}`).toBe(1);
        expect(body, name).not.toMatch(holes[name] ? /\{(?![stp]\})/ : /[{}]/);
      }
    }
    const p = PHRASES[locale];
    expect(p.before(10, "Run")).toContain("10");
    expect(p.before(10, "Run")).toContain("Run");
    expect(p.startsAt("07:30")).toContain("07:30");
  });

  it("Spanish says the hour with its article, French and German space their colons and units", () => {
    expect([PHRASES.es.startsAt("1:30 PM"), PHRASES.es.startsAt("09:00")]).toEqual(["Empieza a la 1:30 PM", "Empieza a las 09:00"]);
    expect(PHRASES.fr.before(5, "Courir")).toBe("Dans 5 min : Courir");
    expect(PHRASES.de.before(5, "Laufen")).toBe("In 5 Min.: Laufen");
  });

  it("a title with braces or dollar signs goes in literally", () => {
    expect(fill(fill('Stage "{t}" is {p}% done.', "{p}", "80"), "{t}", "Save $5 {p} {t}")).toBe('Stage "Save $5 {p} {t}" is 80% done.');
  });
});
