// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";

import { installFakeInternals, type FakeInternals } from "../../tests/support/fake-internals";
import { openExternalUrl } from "./open-url";

let fake: FakeInternals | undefined;
afterEach(() => {
  fake?.uninstall();
  fake = undefined;
  vi.restoreAllMocks();
});

describe("openExternalUrl", () => {
  it("in the shell asks the opener, and a refusal is only a warning", async () => {
    fake = installFakeInternals({
      "plugin:opener|open_url": ({ url }) => {
        if (url !== "https://example.org/") throw new Error(`Not allowed to open url ${url}`);
      },
    });
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    openExternalUrl("https://example.org/");
    openExternalUrl("file:///etc/passwd");
    await new Promise((r) => setTimeout(r, 0));
    expect(fake.calls.map((c) => c.args.url)).toEqual(["https://example.org/", "file:///etc/passwd"]);
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls[0][0]).toBe("[open-url] could not open");
  });

  it("in a browser opens a new context, or hands a mail address to the location", () => {
    const opened = vi.spyOn(window, "open").mockImplementation(() => null);
    openExternalUrl("https://example.org/");
    expect(opened).toHaveBeenCalledWith("https://example.org/", "_blank", "noopener,noreferrer");
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    // jsdom cannot navigate: the failure stays a warning.
    expect(() => openExternalUrl("mailto:a@b.c")).not.toThrow();
    expect(opened).toHaveBeenCalledTimes(1);
    expect(warn.mock.calls.every((c) => c[0] === "[open-url] could not open")).toBe(true);
  });
});
