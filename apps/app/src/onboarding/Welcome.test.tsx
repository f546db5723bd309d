// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { WelcomeAccountPort } from "@/app/ports";
import { DEFAULT_NOTIFICATION_PREFS, useNotificationPrefs } from "@/lib/prefs";
import { useAppStore } from "@/store";

import { useOnboardingStore } from "./state";
import { Welcome } from "./Welcome";

const permission = vi.hoisted(() => ({ supported: true, granted: false }));
vi.mock("@/platform/notification-permission", () => ({
  notificationsSupported: () => permission.supported,
  requestNotificationPermission: async () => permission.granted,
}));

const account: WelcomeAccountPort = {
  isSyncConfigured: () => true,
  signedInEmail: () => null,
  subscribe: () => () => {},
  AuthForm: () => <form data-auth-form="" />,
};

const sphere = (id: string, colorKey: string, name: string) => ({ id, colorKey, name, isArchived: false }) as never;
const actions = { setLocale: vi.fn(async () => {}), setProfileName: vi.fn(), updateSphere: vi.fn() };

/** Waits until `id` is the one page on screen, the leaving one faded out. */
async function onPage(id: string): Promise<void> {
  await waitFor(() => expect([...document.querySelectorAll("[data-welcome-page]")].map((p) => p.getAttribute("data-welcome-page"))).toEqual([id]));
}

const press = (attr: string) => fireEvent.click(document.querySelector(`[data-welcome-${attr}]`)!);
const stepOf = () => document.querySelector("[data-welcome-step-of]")?.textContent;
const title = () => document.querySelector("[data-welcome-title]")?.textContent;

describe("the welcome", () => {
  beforeEach(() => {
    localStorage.clear();
    permission.supported = true;
    permission.granted = false;
    useNotificationPrefs.setState({ prefs: { ...DEFAULT_NOTIFICATION_PREFS } });
    useOnboardingStore.setState({ welcomeOpen: true, tourStartOpen: false });
    useAppStore.setState({
      ...actions,
      locale: "en",
      tasks: [],
      profile: { name: "", createdAt: "" },
      spheres: [sphere("s1", "career", "Career"), sphere("s2", "health", "Health"), sphere("s6", "rest", "Rest")],
    });
    for (const fn of Object.values(actions)) fn.mockClear();
  });
  afterEach(cleanup);

  it("with sync offered walks account, name, spheres and reminders, and closing offers the tour", async () => {
    render(<Welcome account={async () => account} />);
    await onPage("intro");
    fireEvent.click(document.querySelector('[data-welcome-locale="en"]')!);
    expect(actions.setLocale).toHaveBeenCalledWith("en");
    await onPage("account");
    expect([stepOf(), title()]).toEqual(["Step 1 of 4", "Welcome to morvanith"]);
    expect(document.querySelector("[data-auth-form]")).not.toBeNull();
    // The form's own button stands out: Next is plain text here.
    expect(getComputedStyle(document.querySelector("[data-welcome-next]")!).backgroundColor).toBe("rgba(0, 0, 0, 0)");

    press("next");
    await onPage("name");
    expect([stepOf(), title()]).toEqual(["Step 2 of 4", "What should we call you?"]);
    fireEvent.change(screen.getByLabelText("Your name"), { target: { value: "  Ada Lovelace  " } });
    press("next");
    expect(actions.setProfileName).toHaveBeenCalledWith("Ada Lovelace");

    await onPage("spheres");
    fireEvent.click(document.querySelector('[data-welcome-sphere="rest"]')!);
    fireEvent.click(screen.getByRole("switch", { name: "Rest" }));
    expect(actions.updateSphere).not.toHaveBeenCalled();
    // A screen reader hears the locked switch as unavailable.
    expect(screen.getByRole("switch", { name: "Rest" }).getAttribute("aria-disabled")).toBe("true");
    expect(screen.getByRole("switch", { name: "Health" }).getAttribute("aria-disabled")).toBeNull();
    fireEvent.click(document.querySelector('[data-welcome-sphere="career"]')!);
    fireEvent.click(screen.getByRole("switch", { name: "Health" }));
    expect(actions.updateSphere.mock.calls).toEqual([
      ["s1", { isArchived: true }],
      ["s2", { isArchived: true }],
    ]);

    press("next");
    await onPage("reminders");
    await act(async () => press("turn-on"));
    await waitFor(() =>
      expect(document.querySelector('[data-welcome-reminders="denied"] span:last-child')?.textContent).toBe(
        "Notifications are not allowed. You can turn them on later in Settings.",
      ),
    );
    expect(useNotificationPrefs.getState().prefs.enabled).toBe(false);

    press("next");
    expect(useOnboardingStore.getState()).toMatchObject({ welcomeOpen: false, tourStartOpen: true });
    expect(localStorage.getItem("morvanith-onboarding-seen")).toBe("1");
  });

  it("leaves the account out when the device already holds a task, and a blank name is not stored", async () => {
    useAppStore.setState({ tasks: [{ id: "t1" } as never] });
    render(<Welcome account={async () => account} />);
    fireEvent.click(document.querySelector('[data-welcome-locale="de"]')!);
    await onPage("name");
    expect([stepOf(), title()]).toEqual(["Step 1 of 3", "Welcome to morvanith"]);
    fireEvent.change(screen.getByLabelText("Your name"), { target: { value: "   " } });
    press("next");
    expect(actions.setProfileName).not.toHaveBeenCalled();
    await onPage("spheres");
    press("back");
    await onPage("name");
    press("back");
    await onPage("intro");
    fireEvent.click(document.querySelector('[data-welcome-locale="en"]')!);
    await onPage("name");
  });

  it("grants reminders into the preferences; without notification support spheres is last and Next closes", async () => {
    permission.granted = true;
    const { unmount } = render(<Welcome />);
    fireEvent.click(document.querySelector('[data-welcome-locale="en"]')!);
    for (const next of ["spheres", "reminders"]) {
      press("skip");
      await onPage(next);
    }
    await act(async () => press("turn-on"));
    await waitFor(() => expect(document.querySelector('[data-welcome-reminders="on"] span:last-child')?.textContent).toBe("Reminders are on."));
    expect(useNotificationPrefs.getState().prefs.enabled).toBe(true);
    expect(JSON.parse(localStorage.getItem("morvanith-notification-prefs")!).enabled).toBe(true);
    unmount();

    permission.supported = false;
    render(<Welcome />);
    fireEvent.click(document.querySelector('[data-welcome-locale="en"]')!);
    press("skip");
    await onPage("spheres");
    expect(stepOf()).toBe("Step 2 of 2");
    press("next");
    expect(useOnboardingStore.getState().welcomeOpen).toBe(false);
  });
});
