import { describe, expect, it } from "vitest";

import { DIFFICULTY_LABELS, DIFFICULTY_LEVELS, DIFFICULTY_XP } from "@/lib/domain";
import { LOCALES } from "@/lib/languages";
import { suggestCoins } from "@/rules/ledger";

import { GUIDE, HELP, HELP_IDS, STAGE_METHOD } from "./help-texts";
import { HELP_HINT_TEXT, PENALTIES_OFF_COPY, XP_GUIDE_TEXT } from "./hint-texts";
import { COPY_AGENT, COPY_FINISH, COPY_GOALS, COPY_HABITS, COPY_PROGRESS, COPY_REWARDS, COPY_SCHEDULE, COPY_TASKS, COPY_TODAY, TOUR_COPY } from "./tour/copy";
import { SECTIONS, STEPS } from "./tour/engine";
import { WELCOME_TEXT } from "./welcome-texts";

/** The structure of a value with every text reduced to its placeholders; numbers stay as they are. */
function shape(value: unknown): unknown {
  if (typeof value === "string") return { text: [...value.matchAll(/\{(\w+)\}/g)].map((m) => m[1]).sort(), empty: value.trim() === "" };
  if (typeof value === "function") return "fn";
  if (Array.isArray(value)) return value.map(shape);
  if (value && typeof value === "object") return Object.fromEntries(Object.entries(value).map(([k, v]) => [k, shape(v)]));
  return value;
}

const TABLES = { TOUR_COPY, HELP, STAGE_METHOD, GUIDE, HELP_HINT_TEXT, XP_GUIDE_TEXT, PENALTIES_OFF_COPY, WELCOME_TEXT };

describe("text tables", () => {
  it.each(Object.entries(TABLES))("%s holds the same keys, shapes and placeholders in all seven languages, none empty", (_name, table) => {
    const t = table as Record<string, unknown>;
    expect(Object.keys(t).sort()).toEqual([...LOCALES].sort());
    const en = shape(t.en);
    expect(JSON.stringify(en)).not.toContain('"empty":true');
    for (const l of LOCALES) expect(shape(t[l]), l).toEqual(en);
  });

  it("give every step a title and a body in every language, from its own section's table", () => {
    const tables = {
      today: COPY_TODAY,
      tasks: COPY_TASKS,
      goals: COPY_GOALS,
      habits: COPY_HABITS,
      schedule: COPY_SCHEDULE,
      rewards: COPY_REWARDS,
      progress: COPY_PROGRESS,
      agent: COPY_AGENT,
      finish: COPY_FINISH,
    };
    for (const section of SECTIONS) {
      const ids = STEPS.filter((s) => s.section === section).map((s) => s.id);
      for (const l of LOCALES) expect(Object.keys(tables[section][l]), `${section} ${l}`).toEqual(ids);
    }
    for (const l of LOCALES) {
      expect(Object.keys(TOUR_COPY[l].steps)).toEqual(STEPS.map((s) => s.id));
      expect(Object.keys(TOUR_COPY[l].sections)).toEqual([...SECTIONS]);
    }
  });

  it("builds the progress caption the same way in every language", () => {
    for (const l of LOCALES) expect(TOUR_COPY[l].ui.progress(TOUR_COPY[l].sections.goals, 1, 13)).toBe(`${TOUR_COPY[l].sections.goals} \u00b7 1/13`);
    expect(TOUR_COPY.en.ui.progress("Goals", 1, 13)).toBe("Goals · 1/13");
  });

  it("has a help entry for every id a screen passes", () => {
    for (const l of LOCALES) expect(Object.keys(HELP[l])).toEqual([...HELP_IDS]);
  });

  it("states the same figures in every language, equal to the game's rules", () => {
    const digits = (s: string) => s.replace(/(\d)[\s\u00a0\u202f.,](?=\d{3}\b)/g, "$1").match(/\d+/g) ?? [];
    for (const l of LOCALES) {
      const g = GUIDE[l];
      const difficulty = g.sections.find((s) => s.id === "difficulty")!.table!;
      expect(difficulty.rows).toEqual(DIFFICULTY_LEVELS.map((d) => [DIFFICULTY_LABELS[l][d], String(DIFFICULTY_XP[d]), String(suggestCoins(DIFFICULTY_XP[d]))]));
      expect(g.sections.map((s) => s.id)).toEqual(GUIDE.en.sections.map((s) => s.id));
      for (const [i, section] of g.sections.entries()) {
        const en = GUIDE.en.sections[i];
        expect(
          section.table?.rows.map((r) => r.map(digits)),
          `${l} ${section.id} table`,
        ).toEqual(en.table?.rows.map((r) => r.map(digits)));
        expect(section.paragraphs.map(digits), `${l} ${section.id} paragraphs`).toEqual(en.paragraphs.map(digits));
        for (const row of section.table?.rows ?? []) expect(row).toHaveLength(section.table!.head.length);
      }
      expect(g.showcase.stages.map((s) => [s.percent, s.tasks.map((t) => [t.difficulty, t.xp])])).toEqual(
        GUIDE.en.showcase.stages.map((s) => [s.percent, s.tasks.map((t) => [t.difficulty, t.xp])]),
      );
      expect(digits(HELP[l].loadNorm.body)).toEqual(["1", "2", "3", "5", "8"]);
      expect(digits(HELP[l].bonusXp.body)).toEqual(digits(HELP.en.bonusXp.body));
      expect(digits(XP_GUIDE_TEXT[l].pace)).toEqual(digits(XP_GUIDE_TEXT.en.pace));
      expect(XP_GUIDE_TEXT[l].gotIt).toBe(HELP_HINT_TEXT[l].close);
    }
    // The showcase goal is the mean of its stages, a fixed illustration that obeys the progress rule.
    expect(GUIDE.en.showcase.percent).toBe(45);
    for (const stage of GUIDE.en.showcase.stages) for (const task of stage.tasks) expect(task.xp).toBe(DIFFICULTY_XP[task.difficulty]);
    expect(GUIDE.en.sections[2].paragraphs[1]).toContain("level 2 takes 500 XP, and each level after needs 400 more than the one before (900, then 1,300)");
  });
});
