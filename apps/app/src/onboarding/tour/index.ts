// The guided tour as the composition root loads it.
import type { TourPort } from "@/app/ports";

import { snapshotOf, tourSections } from "./engine";
import { TOUR_COPY } from "./copy";
import { useTourStore } from "./store";

export * from "./engine";
export * from "./copy";
export * from "./store";

export const tourPort = { useTourStore, TOUR_COPY, tourSections, snapshotOf } satisfies TourPort;
