// The onboarding feature: what the composition root loads (the welcome, the
// tour's overlay, the help hints and the onboarding store) and what other
// features use (the first-steps model, a way to start the guided tour at one
// of its sections, the tour's run, the advice on writing stages and the
// tour's texts).
import type { OnboardingPort } from "@/app/ports";
import type { Shell } from "@/components/coach";

import { HelpHint, XpGuideHint } from "./HelpHint";
import { RootCoach } from "./RootCoach";
import { shouldShowWelcome } from "./rules";
import { useOnboardingStore } from "./state";
import { snapshotOf, tourSections } from "./tour/engine";
import { useTourStore } from "./tour/store";
import { Welcome } from "./Welcome";

export { HelpHint, RootCoach, shouldShowWelcome, useOnboardingStore, Welcome, XpGuideHint };
export { deriveFirstSteps, type FirstStepId } from "./rules";
export { STAGE_METHOD } from "./help-texts";
export { TOUR_COPY } from "./tour/copy";
export { tourSections, useTourStore };

export const onboardingPort = { Welcome, RootCoach, HelpHint, XpGuideHint, useOnboardingStore, shouldShowWelcome } satisfies OnboardingPort;

type SnapshotSource = Parameters<typeof snapshotOf>[0];

/** Starts a run over every section, beginning at `section`. */
export function startTourAt(section: string, state: SnapshotSource, shell: Shell): void {
  useTourStore.getState().start([...tourSections(), "finish"], snapshotOf(state), shell, section);
}
