import { describe, expect, it } from "vitest";

import { screenTitle } from "./screen-title";

describe("screenTitle", () => {
  it.each([
    ["/", "en", "morvanith"],
    ["", "en", "morvanith"],
    ["/today", "en", "Today · morvanith"],
    ["/tasks", "en", "Tasks · morvanith"],
    ["/settings", "en", "Settings · morvanith"],
    ["/profile", "de", "Profil · morvanith"],
    ["/progress", "fr", "Progrès · morvanith"],
    ["/delete-account", "es", "Eliminar la cuenta · morvanith"],
    ["/spheres", "ru", "Сферы · morvanith"],
    // No label entry: the product name alone.
    ["/about", "en", "morvanith"],
    ["/licenses", "en", "morvanith"],
    ["/settings/data", "en", "morvanith"],
    ["/unknown", "en", "morvanith"],
    // Items are named by their kind, never by their own title.
    ["/tasks/abc", "en", "Task · morvanith"],
    ["/tasks/new", "en", "New task · morvanith"],
    ["/habits/new", "uk", "Нова звичка · morvanith"],
    ["/goals/g1", "en", "Goal · morvanith"],
    ["/goals/g1/stages/s1", "en", "Stage · morvanith"],
    ["/goals/g1/stages", "en", "Goal · morvanith"],
    ["/goals/g1/plans/p1", "en", "Goal · morvanith"],
    ["/rewards/new", "ro", "Recompensă nouă · morvanith"],
    ["/schedule/x", "en", "morvanith"],
    // Inherited object keys are not labels.
    ["/constructor", "en", "morvanith"],
  ] as const)("%s in %s is %s", (path, locale, title) => {
    expect(screenTitle(path, locale)).toBe(title);
  });
});
