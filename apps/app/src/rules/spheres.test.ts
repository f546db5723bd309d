import { describe, expect, it } from "vitest";
import type { LifeSphere } from "@/types/records";
import { canHideSphere, guardSpherePatch, nextSphereColor, pickableSpheres, planSphereMerges, sphereKey, sphereKeyTaken, spherePresets, sphereRewrites } from "@/rules/spheres";

type S = Pick<LifeSphere, "id" | "name" | "colorKey" | "icon" | "description" | "isArchived" | "createdAt" | "updatedAt">;
let n = 0;
function sphere(partial: Partial<S>): S {
  n++;
  const colorKey = partial.colorKey ?? "career";
  return {
    id: `s${n}`,
    name: "Career",
    colorKey,
    icon: { career: "briefcase", health: "heart", finance: "coins", relations: "users", growth: "book", rest: "leaf" }[colorKey] ?? "star",
    description: null,
    isArchived: false,
    createdAt: "2025-01-01T00:00:00.000Z",
    updatedAt: "2025-01-01T00:00:00.000Z",
    ...partial,
  };
}

describe("presets", () => {
  it("gives six presets in order with the language's names", () => {
    expect(spherePresets("de").map((p) => [p.colorKey, p.name, p.icon])).toEqual([
      ["career", "Karriere", "briefcase"],
      ["health", "Gesundheit", "heart"],
      ["finance", "Finanzen", "coins"],
      ["relations", "Beziehungen", "users"],
      ["growth", "Entwicklung", "book"],
      ["rest", "Erholung", "leaf"],
    ]);
    expect(spherePresets("uk")[0].name).toBe("Кар'єра");
  });

  it("the next colour is the custom key used least, earliest on a tie", () => {
    const presets = spherePresets("en").map((p, i) => sphere({ id: `p${i}`, name: p.name, colorKey: p.colorKey }));
    expect(nextSphereColor(presets)).toBe("career");
    expect(nextSphereColor([...presets, sphere({ colorKey: "career" })])).toBe("health");
    expect(nextSphereColor([sphere({ colorKey: "rest" })])).toBe("career");
  });
});

describe("sphere keys", () => {
  it.each([
    [{ name: "  Career ", colorKey: "career" }, "career:preset"],
    [{ name: "Карьера", colorKey: "career" }, "career:preset"],
    [{ name: " santé ", colorKey: "health" }, "health:preset"],
    [{ name: "ЗДОРОВ'Я", colorKey: "health" }, "health:preset"],
    [{ name: "Health", colorKey: "career" }, "career:health"],
    [{ name: "Career", colorKey: "health" }, "health:career"],
    [{ name: "Side Project", colorKey: "growth" }, "growth:side project"],
  ])("%j → %s", (s, key) => expect(sphereKey(s)).toBe(key));

  it("a key is taken only by another sphere with a non-empty name", () => {
    const spheres = [sphere({ id: "a", name: "Health", colorKey: "health" })];
    expect(sphereKeyTaken(spheres, { name: "Gesundheit", colorKey: "health" })).toBe(true);
    expect(sphereKeyTaken(spheres, { name: "Gesundheit", colorKey: "health" }, "a")).toBe(false);
    expect(sphereKeyTaken(spheres, { name: "   ", colorKey: "health" })).toBe(false);
  });
});

describe("guards", () => {
  const rest = sphere({ id: "rest", name: "Rest", colorKey: "rest" });
  const work = sphere({ id: "work", name: "Work", colorKey: "career" });
  const gym = sphere({ id: "gym", name: "Gym", colorKey: "health" });
  const hidden = sphere({ id: "old", name: "Old", colorKey: "finance", isArchived: true });
  const all = [rest, work, gym, hidden];

  it("never hides the rest sphere or the last visible one", () => {
    expect(canHideSphere(all, "work")).toBe(true);
    expect(canHideSphere(all, "rest")).toBe(false);
    expect(canHideSphere(all, "missing")).toBe(false);
    expect(canHideSphere([work, hidden], "work")).toBe(false);
    expect(pickableSpheres(all, "old").map((s) => s.id)).toEqual(["rest", "work", "gym", "old"]);
    expect(pickableSpheres(all, null).map((s) => s.id)).toEqual(["rest", "work", "gym"]);
  });

  it.each([
    ["hiding the rest sphere", "rest", { isArchived: true }, {}],
    ["hiding the last visible sphere", "work", { isArchived: true }, {}, [work, hidden]],
    ["showing a hidden sphere", "old", { isArchived: false }, { isArchived: false }],
    ["recolouring the rest sphere", "rest", { colorKey: "growth", icon: "x" }, { icon: "x" }],
    ["recolouring a sphere to rest", "work", { colorKey: "rest" }, {}],
    ["renaming to a name another sphere of that colour has", "gym", { name: "Work", colorKey: "career" }, {}],
    ["renaming to another language's name of a preset that exists", "gym", { name: "Salud" }, {}, [...all, sphere({ id: "hp", name: "Gesundheit", colorKey: "health" })]],
    ["a refused recolour leaves the rename checked under the old colour", "work", { name: "Erholung", colorKey: "rest" }, { name: "Erholung" }],
    ["renaming to its own key in other letter case", "work", { name: " WORK " }, { name: " WORK " }],
    ["renaming to a free name", "work", { name: "Job", description: "d" }, { name: "Job", description: "d" }],
    ["recolouring into a taken key drops the name too", "gym", { colorKey: "career", name: "work" }, {}],
    ["a patch for a missing sphere keeps its name", "missing", { name: "Work" }, { name: "Work" }],
  ] as [string, string, Record<string, unknown>, Record<string, unknown>, S[]?][])("%s", (_, id, patch, out, spheres = all) => {
    expect(guardSpherePatch(spheres, id, patch)).toEqual(out);
    expect(patch).not.toBe(out);
  });
});

describe("planSphereMerges", () => {
  it("merges a preset with its translation; the older one survives", () => {
    const a = sphere({ id: "b-new", name: " Career ", createdAt: "2025-02-01T00:00:00.000Z" });
    const b = sphere({ id: "a-old", name: "Карьера", createdAt: "2025-01-01T00:00:00.000Z" });
    expect(planSphereMerges([a, b])).toEqual([{ survivorId: "a-old", duplicateIds: ["b-new"], removedIds: [], unhide: false, inherit: {} }]);
  });

  it("breaks a createdAt tie by id", () => {
    const plan = planSphereMerges([sphere({ id: "z" }), sphere({ id: "m" }), sphere({ id: "q" })]);
    expect(plan[0]).toMatchObject({ survivorId: "m", duplicateIds: ["q", "z"] });
  });

  it("keeps the same name in different colours apart and never merges empty names", () => {
    expect(planSphereMerges([sphere({ name: "Health", colorKey: "health" }), sphere({ name: "Health", colorKey: "career" })])).toEqual([]);
    expect(planSphereMerges([sphere({ name: " " }), sphere({ name: "" })])).toEqual([]);
  });

  it("a live sphere equal to a tombstone takes over the tombstone's references", () => {
    const live = sphere({ id: "live", name: "Health", colorKey: "health" });
    const plan = planSphereMerges(
      [live],
      [
        { id: "t2", name: "Santé", colorKey: "health" },
        { id: "t1", name: "Salud", colorKey: "health" },
        { id: "t3", name: "", colorKey: "health" },
        { id: "t4", name: "Salud", colorKey: "career" },
      ],
    );
    expect(plan).toEqual([{ survivorId: "live", duplicateIds: [], removedIds: ["t1", "t2"], unhide: false, inherit: {} }]);
  });

  it("inherits a custom icon and a description from the most recently updated duplicate that has one", () => {
    const survivor = sphere({ id: "s", name: "Growth", colorKey: "growth", description: "  " });
    const older = sphere({
      id: "d1",
      name: "Growth",
      colorKey: "growth",
      icon: "rocket",
      description: "old",
      createdAt: "2025-03-01T00:00:00.000Z",
      updatedAt: "2025-03-01T00:00:00.000Z",
    });
    const newer = sphere({
      id: "d2",
      name: "Growth",
      colorKey: "growth",
      icon: "star",
      description: "new",
      createdAt: "2025-03-01T00:00:00.000Z",
      updatedAt: "2025-04-01T00:00:00.000Z",
    });
    const plainNewest = sphere({ id: "d3", name: "Growth", colorKey: "growth", createdAt: "2025-03-01T00:00:00.000Z", updatedAt: "2025-05-01T00:00:00.000Z" });
    expect(planSphereMerges([survivor, older, newer, plainNewest])[0].inherit).toEqual({ description: "new", icon: "star" });
    // A survivor with its own icon and description keeps them.
    const own = { ...survivor, icon: "tree", description: "mine" };
    expect(planSphereMerges([own, older, newer])[0].inherit).toEqual({});
  });

  it("unhides a hidden survivor only when a duplicate is visible", () => {
    const s = sphere({ id: "a", isArchived: true });
    expect(planSphereMerges([s, sphere({ id: "b", isArchived: false })])[0].unhide).toBe(true);
    expect(planSphereMerges([s, sphere({ id: "b", isArchived: true })])[0].unhide).toBe(false);
  });
});

describe("sphereRewrites", () => {
  const plan = [{ survivorId: "keep", duplicateIds: ["dup"], removedIds: ["gone"], unhide: false, inherit: {} }];

  it("moves every reference to the survivor and tidies goal secondaries", () => {
    const r = sphereRewrites(plan, {
      goals: [
        { id: "g1", primarySphereId: "dup", secondarySphereIds: ["keep", "x"] },
        { id: "g2", primarySphereId: "x", secondarySphereIds: ["gone", "dup", "y"] },
        { id: "g3", primarySphereId: "x", secondarySphereIds: ["y"] },
      ],
      tasks: [
        { id: "t1", sphereId: "gone" },
        { id: "t2", sphereId: null },
        { id: "t3", sphereId: "keep" },
      ],
      habits: [{ id: "h1", sphereId: "dup" }],
      ledger: [
        { id: "e1", sphereId: "dup" },
        { id: "e2", sphereId: "x" },
      ],
    });
    expect(r).toEqual({
      goals: [
        { id: "g1", primarySphereId: "keep", secondarySphereIds: ["x"] },
        { id: "g2", primarySphereId: "x", secondarySphereIds: ["keep", "y"] },
      ],
      tasks: [{ id: "t1", sphereId: "keep" }],
      habits: [{ id: "h1", sphereId: "keep" }],
      ledger: [{ id: "e1", sphereId: "keep" }],
    });
  });

  it("an empty plan rewrites nothing", () => {
    expect(sphereRewrites([], { goals: [{ id: "g", primarySphereId: "a", secondarySphereIds: ["a"] }], tasks: [], habits: [], ledger: [] })).toEqual({
      goals: [],
      tasks: [],
      habits: [],
      ledger: [],
    });
  });
});
