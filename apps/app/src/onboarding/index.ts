// What other features use of onboarding: the first-steps model, a way to
// start the guided tour at one of its sections, the tour's run (its context
// names the goal the tour works with) and the advice on writing stages.
import type { Shell } from "@/components/coach";

import { snapshotOf, tourSections } from "./tour/engine";
import { useTourStore } from "./tour/store";

export { deriveFirstSteps, type FirstStepId } from "./rules";
export { STAGE_METHOD } from "./help-texts";
export { tourSections, useTourStore };

type SnapshotSource = Parameters<typeof snapshotOf>[0];

/** Starts a run over every section, beginning at `section`. */
export function startTourAt(section: string, state: SnapshotSource, shell: Shell): void {
  useTourStore.getState().start([...tourSections(), "finish"], snapshotOf(state), shell, section);
}
