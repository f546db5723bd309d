import { describe, expect, it, vi } from "vitest";

import { CaptchaError, captchaPageUrl, createTokenSlot, getCaptchaToken, isFromCaptchaFrame, parseCaptchaMessage, provideCaptcha } from "@/auth/captcha";

describe("captcha page messages", () => {
  it.each([
    [
      { type: "turnstile", event: "token", token: "t1" },
      { event: "token", token: "t1" },
    ],
    [{ type: "turnstile", event: "token", token: "" }, null],
    [{ type: "turnstile", event: "token" }, null],
    [{ type: "turnstile", event: "token", token: 5 }, null],
    [{ type: "turnstile", event: "ready" }, { event: "ready" }],
    [{ type: "turnstile", event: "expired", token: "x" }, { event: "expired" }],
    [{ type: "turnstile", event: "done" }, { event: "done" }],
    [{ type: "turnstile", event: "explode" }, null],
    [{ type: "other", event: "token", token: "t1" }, null],
    ["turnstile", null],
    [null, null],
  ])("%j → %j", (data, parsed) => {
    expect(parseCaptchaMessage(data)).toEqual(parsed);
  });

  const frame = { name: "frame" } as unknown as Window;
  const elsewhere = { name: "elsewhere" } as unknown as Window;
  const origin = "https://app.example";
  it.each([
    ["our frame, captcha origin", { source: frame, origin }, frame, true],
    ["our frame, another origin", { source: frame, origin: "https://evil.example" }, frame, false],
    ["another window, captcha origin", { source: elsewhere, origin }, frame, false],
    ["frame not known yet", { source: frame, origin }, null, false],
    ["no source", { source: null, origin }, frame, false],
  ])("%s", (_case, event, frameWindow, accepted) => {
    expect(isFromCaptchaFrame(event as MessageEvent, origin, frameWindow)).toBe(accepted);
  });

  it("frames the captcha page with the site key and theme", () => {
    const url = new URL(captchaPageUrl("0x4AAAAAAkey", "dark"));
    expect(url.pathname).toBe("/captcha.html");
    expect([...url.searchParams]).toEqual([
      ["sitekey", "0x4AAAAAAkey"],
      ["theme", "dark"],
    ]);
  });
});

describe("token slot", () => {
  it("hands a waiting request the next token at once and asks for a new one", async () => {
    const onTaken = vi.fn();
    const slot = createTokenSlot(onTaken);
    const waiting = slot.take();
    expect(onTaken).not.toHaveBeenCalled();
    slot.put("t1");
    await expect(waiting).resolves.toBe("t1");
    expect(onTaken).toHaveBeenCalledTimes(1);
  });

  it("uses each token once, in arrival order of the requests", async () => {
    const slot = createTokenSlot(() => {});
    const a = slot.take();
    const b = slot.take();
    slot.put("t1");
    slot.put("t2");
    await expect(a).resolves.toBe("t1");
    await expect(b).resolves.toBe("t2");
    slot.put("t3");
    await expect(slot.take()).resolves.toBe("t3");
    let settled = false;
    void slot.take().then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
  });

  it("expiry drops a kept token; failure fails waiters and later requests until a token comes", async () => {
    const slot = createTokenSlot(() => {});
    slot.put("old");
    slot.expire();
    const waiting = slot.take();
    slot.fail();
    await expect(waiting).rejects.toBeInstanceOf(CaptchaError);
    await expect(slot.take()).rejects.toThrow("captcha unavailable");
    slot.put("fresh");
    await expect(slot.take()).resolves.toBe("fresh");
  });
});

describe("provider stack", () => {
  it("asks the newest widget, then the older one when the newer goes; none gives no token", async () => {
    await expect(getCaptchaToken()).resolves.toBeUndefined();
    const removeOld = provideCaptcha(async () => "old");
    const removeNew = provideCaptcha(async () => "new");
    await expect(getCaptchaToken()).resolves.toBe("new");
    removeNew();
    removeNew();
    await expect(getCaptchaToken()).resolves.toBe("old");
    removeOld();
    await expect(getCaptchaToken()).resolves.toBeUndefined();
  });
});
