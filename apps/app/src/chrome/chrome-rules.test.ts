import { describe, expect, it } from "vitest";

import { isPlainClick, profileEntry, titleBarLeftPadding } from "./chrome-rules";

describe("title bar left padding", () => {
  it.each([
    ["outside the shell", false, true, 1, 8],
    ["expanded sidebar in the shell", true, false, 1, 8],
    ["collapsed rail at scale 1", true, true, 1, 24],
    ["collapsed rail at scale 1.25 stays at 8 (84/1.25 − 60 = 7.2)", true, true, 1.25, 8],
    ["collapsed rail at scale 0.85", true, true, 0.85, 84 / 0.85 - 60],
  ])("%s", (_name, shell, rail, scale, padding) => {
    expect(titleBarLeftPadding(shell, rail, scale)).toBeCloseTo(padding, 6);
  });
});

describe("profile entry", () => {
  it.each([
    ["", 0, "en", { label: "Profile", sublabel: "Level 1 · Bronze", initial: null }],
    ["   ", 0, "de", { label: "Profil", sublabel: "Level 1 · Bronze", initial: null }],
    [" ann ", 0, "en", { label: "ann", sublabel: "Level 1 · Bronze", initial: "A" }],
    // 200·5² − 100·5 − 100 = 4400 XP reaches level 5, silver.
    ["Bo", 4400, "en", { label: "Bo", sublabel: "Level 5 · Silver", initial: "B" }],
    ["Bo", 4399, "ru", { label: "Bo", sublabel: "Уровень 4 · Бронза", initial: "B" }],
  ] as const)("%j with %i XP in %s", (name, xp, locale, expected) => {
    expect(profileEntry(name, xp, locale)).toEqual(expected);
  });
});

describe("plain clicks", () => {
  const click = { button: 0, metaKey: false, ctrlKey: false, shiftKey: false, altKey: false };
  it.each([
    ["plain", click, true],
    ["ctrl", { ...click, ctrlKey: true }, false],
    ["meta", { ...click, metaKey: true }, false],
    ["shift", { ...click, shiftKey: true }, false],
    ["alt", { ...click, altKey: true }, false],
    ["middle button", { ...click, button: 1 }, false],
  ])("%s", (_name, event, plain) => {
    expect(isPlainClick(event)).toBe(plain);
  });
});
