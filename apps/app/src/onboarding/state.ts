// The onboarding store: whether the welcome flow and the tour's start dialog
// are showing. In memory only; the one lasting fact, that the welcome was
// seen, goes to local storage when the welcome closes.
import { create } from "zustand";

import { setOnboardingSeen } from "@/lib/prefs";

export type OnboardingState = {
  welcomeOpen: boolean;
  tourStartOpen: boolean;
  openWelcome: () => void;
  closeWelcome: () => void;
  openTourStart: () => void;
  closeTourStart: () => void;
};

/** Ends a running guided tour; the tour registers it once it is loaded. */
let endTour: (() => void) | null = null;
export function registerTourEnd(end: (() => void) | null): void {
  endTour = end;
}

export const useOnboardingStore = create<OnboardingState>()((set) => ({
  welcomeOpen: false,
  tourStartOpen: false,
  openWelcome: () => {
    endTour?.();
    set({ welcomeOpen: true });
  },
  closeWelcome: () => {
    setOnboardingSeen(true);
    set({ welcomeOpen: false, tourStartOpen: true });
  },
  openTourStart: () => set({ tourStartOpen: true }),
  closeTourStart: () => set({ tourStartOpen: false }),
}));

export function shouldShowWelcome({ seen, goalCount, taskCount }: { seen: boolean; goalCount: number; taskCount: number }): boolean {
  return !seen && goalCount === 0 && taskCount === 0;
}
