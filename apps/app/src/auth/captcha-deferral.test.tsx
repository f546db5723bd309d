// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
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
});
