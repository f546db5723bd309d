// What the sync engine asks of the Google Calendar connection, a feature
// above it. The composition root hands it in at start; this module stays free
// of the engine and the account code, so registering it does not load them
// before the first frame.

/** What the sync engine asks of the Google Calendar connection. */
export interface GoogleSyncPort {
  /** Resolves once no Google pull writes into the tables (at most 5 s). */
  googlePullIdle(): Promise<void>;
  forgetGoogleCalendarOnSwitch(): Promise<void>;
}

let googleCalendar: (() => Promise<GoogleSyncPort>) | null = null;

/** Called once by the composition root at start; without it the page has no calendar to wait for or forget. */
export function registerSyncNeighbours(next: { googleCalendar: (() => Promise<GoogleSyncPort>) | null }): void {
  googleCalendar = next.googleCalendar;
}

/** The registered connection, or null in a build without it. */
export async function syncGoogleCalendar(): Promise<GoogleSyncPort | null> {
  return googleCalendar ? googleCalendar() : null;
}
