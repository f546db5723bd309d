// The seeded two-sided run in America/New_York; MORVANITH_GCAL_SEEDS=<count> runs more seeds.
import "../../../tests/support/zone-america-new-york";

import { defineTwoSidedRun, twoSidedSeeds } from "../../../tests/support/google-two-sided";

defineTwoSidedRun("America/New_York", twoSidedSeeds(3, 200), 70);
