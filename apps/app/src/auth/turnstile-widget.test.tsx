// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { CaptchaError, getCaptchaToken } from "@/auth/captcha";
import { TurnstileWidget } from "@/auth/turnstile-widget";

vi.mock("@/store", () => ({ useAppStore: () => undefined }));

const ORIGIN = "https://app.morvanith.app";

function frames(): HTMLIFrameElement[] {
  return [...document.querySelectorAll("iframe")];
}

function fromFrame(frame: HTMLIFrameElement, data: unknown, origin = ORIGIN) {
  act(() => {
    window.dispatchEvent(new MessageEvent("message", { data, origin, source: frame.contentWindow }));
  });
}

describe("framed captcha widget (desktop)", () => {
  beforeEach(() => {
    vi.useFakeTimers();
    (window as { __MORVANITH_INTERNALS__?: unknown }).__MORVANITH_INTERNALS__ = { invoke: async () => null, listen: async () => () => {} };
  });
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
    delete (window as { __MORVANITH_INTERNALS__?: unknown }).__MORVANITH_INTERNALS__;
  });

  it("gives a waiting request the next token from its own frame and origin, and asks the frame for a new one", async () => {
    const onFailedChange = vi.fn();
    render(<TurnstileWidget siteKey="0x4AAAAAAkey" theme="dark" onFailedChange={onFailedChange} />);
    const [frame] = frames();
    expect(frame.title).toBe("Turnstile");
    expect(frame.src).toBe(`${ORIGIN}/captcha.html?sitekey=0x4AAAAAAkey&theme=dark`);
    const posted = vi.spyOn(frame.contentWindow!, "postMessage");

    const request = getCaptchaToken();
    fromFrame(frame, { type: "turnstile", event: "token", token: "forged" }, "https://evil.example");
    fromFrame(frame, { type: "turnstile", event: "token", token: "" });
    fromFrame(frame, { type: "turnstile", event: "token", token: "t1" });
    await expect(request).resolves.toBe("t1");
    expect(posted).toHaveBeenCalledWith({ type: "turnstile-reset" }, ORIGIN);
    expect(onFailedChange).toHaveBeenLastCalledWith(false);
  });

  it("a ready page stops the load timer; a silent one fails after 20 s, and an error fails at once", async () => {
    const onFailedChange = vi.fn();
    render(<TurnstileWidget siteKey="k" theme="light" onFailedChange={onFailedChange} />);
    fromFrame(frames()[0], { type: "turnstile", event: "ready" });
    await act(() => vi.advanceTimersByTimeAsync(30_000));
    expect(onFailedChange).not.toHaveBeenCalled();
    cleanup();

    render(<TurnstileWidget siteKey="k" theme="light" onFailedChange={onFailedChange} />);
    const request = getCaptchaToken();
    const outcome = request.catch((e: unknown) => e);
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(await outcome).toBeInstanceOf(CaptchaError);
    expect(onFailedChange).toHaveBeenLastCalledWith(true);
    // A token after the failure clears it.
    fromFrame(frames()[0], { type: "turnstile", event: "token", token: "t2" });
    expect(onFailedChange).toHaveBeenLastCalledWith(false);
    await expect(getCaptchaToken()).resolves.toBe("t2");
  });

  it("a request waiting on a widget that goes away fails with CaptchaError; the older widget answers again", async () => {
    const older = render(<TurnstileWidget siteKey="k" theme="light" onFailedChange={() => {}} />);
    const newer = render(<TurnstileWidget siteKey="k" theme="light" onFailedChange={() => {}} />);
    const waiting = getCaptchaToken().catch((e: unknown) => e);
    newer.unmount();
    expect(await waiting).toBeInstanceOf(CaptchaError);
    const next = getCaptchaToken();
    fromFrame(older.container.querySelector("iframe")!, { type: "turnstile", event: "token", token: "from-older" });
    await expect(next).resolves.toBe("from-older");
  });
});
