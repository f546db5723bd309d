// What other features use of onboarding: the first-steps model, a way to
// start the guided tour at one of its sections, the tour's run (its context
// names the goal the tour works with), the advice on writing stages, the
// store that opens the welcome and the tour's start dialog, the tour's texts,
// and the shared penalties-off wording.
import type { Shell } from "@/components/coach";

import { snapshotOf, tourSections } from "./tour/engine";
import { useTourStore } from "./tour/store";

export { deriveFirstSteps, type FirstStepId } from "./rules";
export { STAGE_METHOD } from "./help-texts";
export { PENALTIES_OFF_COPY } from "./hint-texts";
export { useOnboardingStore } from "./state";
export { TOUR_COPY } from "./tour/copy";
export { tourSections, useTourStore };

type SnapshotSource = Parameters<typeof snapshotOf>[0];

/** Starts a run over every section, beginning at `section`. */
export function startTourAt(section: string, state: SnapshotSource, shell: Shell): void {
  useTourStore.getState().start([...tourSections(), "finish"], snapshotOf(state), shell, section);
}
