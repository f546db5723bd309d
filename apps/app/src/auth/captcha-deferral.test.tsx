// @vitest-environment jsdom
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { Captcha } from "@/auth/turnstile-widget";

vi.mock("@/store", () => ({ useAppStore: () => undefined }));
vi.mock("@/auth/captcha", async (original) => ({ ...(await original<typeof import("@/auth/captcha")>()), turnstileSiteKey: () => "0x4AAAAAAkey" }));

/** Whatever reaches out to the captcha's vendor: the framed page (desktop) or the vendor's script (browser). */
const vendorRequests = () => [...document.querySelectorAll("iframe"), ...document.querySelectorAll('script[src*="turnstile"]')].length;

describe("the forms' captcha", () => {
  afterEach(() => {
    cleanup();
    document.head.querySelectorAll("script").forEach((s) => s.remove());
    delete (window as { __MORVANITH_INTERNALS__?: unknown }).__MORVANITH_INTERNALS__;
  });

  it.each([
    ["in the desktop program", true],
    ["in a browser", false],
  ])("%s, calls the vendor only once the person starts on its form", (_where, desktop) => {
    if (desktop) (window as { __MORVANITH_INTERNALS__?: unknown }).__MORVANITH_INTERNALS__ = { invoke: async () => null, listen: async () => () => {} };
    const { container } = render(
      <form>
        <input data-email="" />
        <Captcha />
      </form>,
    );
    expect(vendorRequests()).toBe(0);
    act(() => container.querySelector<HTMLInputElement>("[data-email]")!.focus());
    expect(vendorRequests()).toBe(1);
  });

  it("a form opened with the focus already in it shows the captcha at once", () => {
    (window as { __MORVANITH_INTERNALS__?: unknown }).__MORVANITH_INTERNALS__ = { invoke: async () => null, listen: async () => () => {} };
    const outer = document.createElement("form");
    const field = document.createElement("input");
    outer.append(field);
    document.body.append(outer);
    field.focus();
    const host = document.createElement("div");
    outer.append(host);
    render(<Captcha />, { container: host });
    expect(vendorRequests()).toBe(1);
    outer.remove();
  });

  /** Whether some part of the captcha holds blank height: its kept room, or a widget host that shows nothing. */
  function blankRoom(root: HTMLElement): boolean {
    const shown = (el: HTMLElement | null): boolean => {
      for (let at = el; at && at !== root; at = at.parentElement) if (at.style.display === "none") return false;
      return true;
    };
    return [...root.querySelectorAll<HTMLElement>("div")].some((el) => (el.style.height === "72px" || el.style.minHeight === "72px") && el.childElementCount === 0 && shown(el));
  }

  it("offline, shows the failure line in place of a blank room, and calls no vendor until its retry is pressed", () => {
    // The desktop's framed widget, so that the press's call to the vendor shows at once as a frame.
    (window as { __MORVANITH_INTERNALS__?: unknown }).__MORVANITH_INTERNALS__ = { invoke: async () => null, listen: async () => () => {} };
    const onLine = vi.spyOn(navigator, "onLine", "get").mockReturnValue(false);
    try {
      const { container } = render(
        <form>
          <input data-email="" />
          <Captcha />
        </form>,
      );
      expect(blankRoom(container)).toBe(false);
      expect(container.querySelector('[role="alert"]')?.textContent).toContain("The security check did not work.");
      expect(vendorRequests()).toBe(0);

      // Back online before the form is used: the room returns, the alert goes.
      onLine.mockReturnValue(true);
      act(() => void window.dispatchEvent(new Event("online")));
      expect(container.querySelector('[role="alert"]')).toBeNull();
      expect(container.querySelector("[data-captcha-room]")).not.toBeNull();

      onLine.mockReturnValue(false);
      act(() => void window.dispatchEvent(new Event("offline")));
      const retry = container.querySelector<HTMLButtonElement>('[role="alert"] button')!;
      fireEvent.pointerDown(retry);
      fireEvent.click(retry);
      expect(vendorRequests()).toBe(1);
    } finally {
      onLine.mockRestore();
    }
  });

  it("in a browser, a vendor script that cannot load leaves the failure line and no blank widget above it", async () => {
    // A fresh copy, so that no load begun by an earlier case is still pending.
    vi.resetModules();
    const { Captcha: FreshCaptcha } = await import("@/auth/turnstile-widget");
    const { container } = render(
      <form>
        <input data-email="" />
        <FreshCaptcha />
      </form>,
    );
    act(() => container.querySelector<HTMLInputElement>("[data-email]")!.focus());
    const script = document.head.querySelector<HTMLScriptElement>('script[src*="turnstile"]')!;
    await act(async () => void script.dispatchEvent(new Event("error")));
    expect(container.querySelector('[role="alert"]')?.textContent).toContain("The security check did not work.");
    expect(blankRoom(container)).toBe(false);
  });
});
