import { describe, expect, it } from "vitest";

import { LOCALES } from "@/lib/languages";

import { cardContent, settingsStatus } from "./presentation";
import type { UpdateFields } from "./state";
import { INSTALL_COPY, UPDATE_COPY } from "./texts";

type S = Pick<UpdateFields, "phase" | "version" | "progress" | "error">;
const s = (phase: S["phase"], over: Partial<S> = {}): S => ({ phase, version: null, progress: null, error: null, ...over });

describe("cardContent", () => {
  it.each<[string, S, ReturnType<typeof cardContent>]>([
    [
      "a release found",
      s("available", { version: "0.1.7" }),
      { title: "Version 0.1.7 is ready", subtitle: "Updating takes about a minute", action: { kind: "update", label: "Update" }, progress: null },
    ],
    [
      "a failed manual check keeps the known release",
      s("available", { version: "0.1.7", error: "check" }),
      { title: "Version 0.1.7 is ready", subtitle: "Updating takes about a minute", action: { kind: "update", label: "Update" }, progress: null },
    ],
    [
      "a refused download",
      s("available", { version: "0.1.7", error: "download" }),
      { title: "Download failed", subtitle: null, action: { kind: "update", label: "Try again" }, progress: null },
    ],
    [
      "a failed install",
      s("available", { version: "0.1.7", error: "install" }),
      { title: "Installation failed", subtitle: null, action: { kind: "update", label: "Try again" }, progress: null },
    ],
    [
      "re-checking a known release",
      s("checking", { version: "0.1.7" }),
      { title: "Version 0.1.7 is ready", subtitle: "Updating takes about a minute", action: null, progress: null },
    ],
    ["downloading, size unknown", s("downloading"), { title: "Downloading update...", subtitle: null, action: null, progress: { percent: 0, label: null } }],
    ["downloading, a third done", s("downloading", { progress: 1 / 3 }), { title: "Downloading update...", subtitle: null, action: null, progress: { percent: 33, label: "33%" } }],
    ["downloading past the end", s("downloading", { progress: 1.4 }), { title: "Downloading update...", subtitle: null, action: null, progress: { percent: 100, label: "100%" } }],
    ["installing", s("installing", { version: "0.1.7" }), { title: "Installing...", subtitle: null, action: null, progress: null }],
    [
      "ready",
      s("ready", { version: "0.1.7" }),
      { title: "Version 0.1.7 is ready", subtitle: "Restart to finish updating", action: { kind: "restart", label: "Restart" }, progress: null },
    ],
    [
      "ready, restart failed",
      s("ready", { error: "install" }),
      { title: "Restart to finish updating", subtitle: "Could not restart. Try again", action: { kind: "restart", label: "Restart" }, progress: null },
    ],
  ])("%s", (_name, state, card) => {
    expect(cardContent(state, "en")).toEqual(card);
  });

  it.each([s("idle"), s("error", { error: "check" }), s("available"), s("checking")])("shows no card for %o", (state) => {
    expect(cardContent(state, "en")).toBeNull();
  });
});

describe("settingsStatus", () => {
  it.each<[UpdateFields["phase"], UpdateFields["error"], number | null, ReturnType<typeof settingsStatus>]>([
    ["idle", null, null, null],
    ["idle", null, 1, "upToDate"],
    ["checking", null, null, "checking"],
    ["error", "check", null, "failed"],
    ["error", null, null, null],
    ["available", "check", 1, "failed"],
    ["available", "download", 1, "found"],
    ["downloading", null, 1, "downloading"],
    ["installing", null, 1, "installing"],
    ["ready", "install", 1, "ready"],
  ])("%s with error %s and last success %s: %s", (phase, error, lastSuccessAt, status) => {
    expect(settingsStatus({ phase, error, lastSuccessAt })).toBe(status);
  });
});

describe("texts", () => {
  it("every language names the version and keeps the share and add symbols in their steps", () => {
    for (const locale of LOCALES) {
      expect(UPDATE_COPY[locale].ready("4.5.6")).toContain("4.5.6");
      for (const text of Object.values(UPDATE_COPY[locale])) if (typeof text === "string") expect(text.trim()).not.toBe("");
      for (const [key, text] of Object.entries(INSTALL_COPY[locale])) {
        expect(text.split("{icon}").length - 1, `${locale}.${key}`).toBe(key === "iosShare" || key === "iosAdd" ? 1 : 0);
      }
      expect(cardContent(s("ready"), locale)?.title).toBe(UPDATE_COPY[locale].restartHint);
    }
  });
});
