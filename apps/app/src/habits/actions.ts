// The presses the list and the detail screen share: the check-in box and the
// slip button, each ending in the toast that tells what happened.
import { useToast } from "@/chrome";
import { PENALTIES_OFF_COPY } from "@/onboarding";
import { coinPenaltyOf, useAppStore } from "@/store";
import { todayKey } from "@/lib/day";
import { penaltyAllowance } from "@/rules/ledger";

import { slipOutcome, slipShortfall } from "./rules";
import { HABIT_TEXT } from "./texts";

export function toggleCheckIn(habitId: string): void {
  const state = useAppStore.getState();
  const t = HABIT_TEXT[state.locale];
  const { showToast } = useToast.getState();
  const habit = state.habits.find((h) => h.id === habitId);
  if (!habit) return;
  const today = todayKey(state.settings.dayStartHour);
  if ((habit.checkIns ?? []).includes(today)) {
    state.uncheckHabit(habitId, today);
    showToast(t.unchecked);
    return;
  }
  const result = state.checkInHabit(habitId);
  if (result) showToast(t.checkInResult(result.xp, result.streak));
}

export function markSlip(habitId: string): void {
  const state = useAppStore.getState();
  const locale = state.locale;
  const t = HABIT_TEXT[locale];
  const { showToast } = useToast.getState();
  const enabled = state.settings.penaltiesEnabled;
  const habit = state.habits.find((h) => h.id === habitId);
  const asked = habit ? coinPenaltyOf(habit) : 0;
  const allowance = penaltyAllowance(state.ledger, state.settings.penaltyDailyCap, state.settings.dayStartHour);
  const outcome = slipOutcome(enabled, enabled ? state.slipHabit(habitId) : null);
  switch (outcome.kind) {
    case "penalties-off":
      showToast(PENALTIES_OFF_COPY[locale].hint);
      return;
    case "charged":
      {
        // The habit's label promises its full amount; a smaller charge says why.
        const cut = slipShortfall(asked, allowance, outcome.coins);
        const text = cut === null ? t.coinsLost(outcome.coins) : `${t.coinsLost(outcome.coins)} ${cut === "balance" ? t.slipCutByBalance(asked) : t.slipCutByAllowance(asked)}`;
        showToast(text, () => {
          const s = useAppStore.getState();
          if (s.undoSlip(outcome.entryId)) useToast.getState().showToast(HABIT_TEXT[s.locale].slipUndone);
        });
      }
      return;
    case "nothing-charged":
      showToast(t.nothingCharged);
      return;
    default:
  }
}
