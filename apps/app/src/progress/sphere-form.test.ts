import { describe, expect, it } from "vitest";

import { spherePresets } from "@/rules/spheres";

import { canSaveSphereForm, editSphereForm, newSphereForm, sphereFormTaken, sphereFormValues, type SphereForm } from "./sphere-form";

const presets = spherePresets("en").map((p, i) => ({ id: `p${i}`, name: p.name, colorKey: p.colorKey, description: null }));
const career = presets[0];
const form = (over: Partial<SphereForm>): SphereForm => ({ id: null, name: "", colorKey: "career", description: "", ...over });

describe("sphereFormTaken", () => {
  it.each([
    // case, form, taken
    ["a new sphere named like the preset in its colour, any case and spaces", form({ name: "  CAREER " }), true],
    ["the preset's Russian name in its colour", form({ name: "Карьера" }), true],
    ["the same name in another colour", form({ name: "career", colorKey: "health" }), false],
    ["a blank name", form({ name: "   " }), false],
    ["the preset renamed to its German name, colour kept", form({ id: career.id, name: "Karriere" }), false],
    ["the preset reopened and saved unchanged", form({ id: career.id, name: "Career" }), false],
    ["another preset renamed into Career in Blue", form({ id: "p1", name: "Career", colorKey: "career" }), true],
    ["another preset keeping its own key", form({ id: "p1", name: "health", colorKey: "health" }), false],
  ])("%s", (_, f, taken) => {
    expect(sphereFormTaken(presets, f)).toBe(taken);
  });

  it("does not count a duplicate that already shares the edited sphere's own key", () => {
    // Two rows with one key (a merge not yet run): editing either without a key change is allowed.
    const twins = [...presets, { id: "twin", name: "career", colorKey: "career", description: null }];
    expect(sphereFormTaken(twins, editSphereForm(twins[6]))).toBe(false);
  });
});

describe("saving", () => {
  it("needs a non-blank name that is not taken", () => {
    expect(canSaveSphereForm(presets, form({ name: " " }))).toBe(false);
    expect(canSaveSphereForm(presets, form({ name: "Career" }))).toBe(false);
    expect(canSaveSphereForm(presets, form({ name: "Music" }))).toBe(true);
  });

  it("trims the name and sends a blank description as none", () => {
    expect(sphereFormValues(form({ name: "  Music ", description: "   " }))).toEqual({ name: "Music", colorKey: "career", description: null });
    expect(sphereFormValues(form({ name: "Music", description: " gigs " })).description).toBe("gigs");
  });

  it("opens a new form in the least used custom colour", () => {
    expect(newSphereForm(presets).colorKey).toBe("career");
    expect(newSphereForm([...presets, { colorKey: "career" }]).colorKey).toBe("health");
  });
});
