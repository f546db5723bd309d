// The seeded two-sided run in Europe/Berlin; MORVANITH_GCAL_SEEDS=<count> runs more seeds.
import "../../../tests/support/zone-europe-berlin";

import { defineTwoSidedRun, twoSidedSeeds } from "../../../tests/support/google-two-sided";

defineTwoSidedRun("Europe/Berlin", twoSidedSeeds(3, 100), 70);
