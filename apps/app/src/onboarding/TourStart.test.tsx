// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import type { OnboardingPort, TourPort } from "@/app/ports";
import { LOCALES } from "@/lib/languages";

import { useOnboardingStore } from "./state";
import { TourStart, TourStartDialog } from "./TourStart";

const copy = { ui: { startTitle: "Take the tour", startBody: "A short walk.", notNow: "Not now", start: "Start" }, sections: { tasks: "Tasks", goals: "Goals" } };
const start = vi.fn();
const tour: TourPort = {
  useTourStore: { getState: () => ({ start, end: () => {} }) },
  TOUR_COPY: Object.fromEntries(LOCALES.map((l) => [l, copy])) as unknown as TourPort["TOUR_COPY"],
  tourSections: () => ["tasks", "goals"],
  snapshotOf: () => ({}),
};
const onboarding = async () => ({ useOnboardingStore }) as unknown as OnboardingPort;

describe("tour start dialog over the real onboarding store", () => {
  afterEach(() => {
    cleanup();
    useOnboardingStore.setState({ tourStartOpen: false, welcomeOpen: false });
  });

  it("opens when the welcome closes, starts the chosen sections and closes", async () => {
    const crash = vi.spyOn(console, "error");
    render(<TourStart load={async () => tour} onboarding={onboarding} />);
    await act(async () => {
      await new Promise((r) => setTimeout(r, 10));
    });
    expect(document.querySelector("[data-dialog-card]")).toBeNull();
    act(() => useOnboardingStore.getState().closeWelcome());
    await waitFor(() => expect(document.querySelector("[data-dialog-card]")?.textContent).toContain("Take the tour"));
    expect(localStorage.getItem("morvanith-onboarding-seen")).toBe("1");
    fireEvent.click([...document.querySelectorAll("button")].find((b) => b.textContent === "Start")!);
    expect(start).toHaveBeenCalledWith(["tasks", "goals", "finish"], {}, "desktop");
    expect(useOnboardingStore.getState().tourStartOpen).toBe(false);
    await waitFor(() => expect(document.querySelector("[data-dialog-card]")).toBeNull());
    expect(crash).not.toHaveBeenCalled();
  });

  it("keeps the switched sections through a redraw while open, and offers every section again when it opens anew", () => {
    const props = { copy: copy as unknown as TourPort["TOUR_COPY"]["en"], onClose: () => {}, onStart: start };
    const on = () => [...document.querySelectorAll('[role="switch"][aria-checked="true"]')].map((s) => s.getAttribute("aria-label"));
    // The host hands a new but equal list of sections with every redraw.
    const view = render(<TourStartDialog open sections={["tasks", "goals"]} {...props} />);
    fireEvent.click(document.querySelector('[role="switch"][aria-label="Goals"]')!);
    expect(on()).toEqual(["Tasks"]);
    view.rerender(<TourStartDialog open sections={["tasks", "goals"]} {...props} />);
    expect(on()).toEqual(["Tasks"]);
    view.rerender(<TourStartDialog open={false} sections={["tasks", "goals"]} {...props} />);
    view.rerender(<TourStartDialog open sections={["tasks", "goals"]} {...props} />);
    expect(on()).toEqual(["Tasks", "Goals"]);
  });
});
