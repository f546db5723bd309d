// What the settings section and the calendar list do with the store around
// the integration's operations. Kept apart from the screens so the order of
// the steps — and what happens when one fails — is tested on its own.
import { setActiveCalendarId, getActiveCalendarId } from "@/lib/prefs";
import { useAppStore } from "@/store";

import { disconnectGoogleCalendar } from "./auth";
import { googlePullIdle } from "./gated-pull";

/**
 * Ends the connection, then removes every calendar of the planner and forgets
 * the calendar for new blocks. A failure of the disconnect itself is logged
 * and reported (false); nothing after it runs, so the link row and the
 * calendars stay as they were.
 */
export async function disconnectAndForget(): Promise<boolean> {
  await googlePullIdle();
  try {
    await disconnectGoogleCalendar();
  } catch (error) {
    console.error("[google-calendar] disconnect failed", error);
    return false;
  }
  const store = useAppStore.getState();
  for (const calendar of store.calendars) useAppStore.getState().deleteCalendar(calendar.id);
  setActiveCalendarId(null);
  return true;
}

/** Removes one calendar from the planner after any running pull, clearing the default when it was that one. */
export async function removeCalendar(calendarId: string): Promise<void> {
  await googlePullIdle();
  if (getActiveCalendarId() === calendarId) setActiveCalendarId(null);
  useAppStore.getState().deleteCalendar(calendarId);
}
