// What other features use of onboarding: the first-steps model and a way to
// start the guided tour at one of its sections.
import type { Shell } from "@/components/coach";

import { snapshotOf, tourSections } from "./tour/engine";
import { useTourStore } from "./tour/store";

export { deriveFirstSteps, type FirstStepId } from "./rules";
export { tourSections };

type SnapshotSource = Parameters<typeof snapshotOf>[0];

/** Starts a run over every section, beginning at `section`. */
export function startTourAt(section: string, state: SnapshotSource, shell: Shell): void {
  useTourStore.getState().start([...tourSections(), "finish"], snapshotOf(state), shell, section);
}
