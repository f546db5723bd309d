// The figures the first screen shows over the whole planner — which tasks
// are due today, the level and coins from the ledger, the quests' progress —
// worked out in turns before the store says it is ready. Each is remembered
// where its selector keeps it, so the first frame finds them and does not
// hold the page for as long as a pass over years of history takes. The
// selectors' own functions read the same arrays: the figures are the ones a
// pass in one go gives.
import type { PageTurns } from "@/lib/page-turns";
import { ledgerTotals } from "@/rules/ledger";

import type { StoreContext } from "./context";
import { measureQuestsAhead } from "./quests";
import { placeTasksAhead } from "./selectors";
import type { AppData } from "./types";

/** Entries summed between two looks at the clock. */
const LEDGER_STEP = 50_000;

/**
 * The totals keep up from the change: a ledger that starts with the one
 * summed last adds only its tail, so summing longer and longer beginnings of
 * the ledger reaches the whole one in pieces, in the same order of addition.
 */
async function sumLedgerAhead(ledger: AppData["ledger"], turns: PageTurns): Promise<void> {
  for (let upTo = LEDGER_STEP; upTo < ledger.length; upTo += LEDGER_STEP) {
    ledgerTotals(ledger.slice(0, upTo));
    if (turns.due()) await turns.pause();
  }
  ledgerTotals(ledger);
}

export async function figureFirstScreenAhead(ctx: StoreContext, turns: PageTurns): Promise<void> {
  const state = ctx.get();
  await placeTasksAhead(state.tasks, state.settings.dayStartHour, turns);
  await sumLedgerAhead(ctx.get().ledger, turns);
  await measureQuestsAhead(ctx.get(), turns);
}
