// What account deletion asks of the Google Calendar connection, a feature
// that may be absent from a build. The composition root hands it in at start;
// this module stays free of the account code, so registering it does not load
// the backend client before the first frame.

/** What the deletion asks of the Google Calendar connection. */
export interface GoogleDeletionPort {
  revokeGoogleOnAccountDeletion(): Promise<void>;
}

let googleCalendar: (() => Promise<GoogleDeletionPort>) | null = null;

/** Called once by the composition root at start. */
export function registerDeletionNeighbours(next: { googleCalendar: (() => Promise<GoogleDeletionPort>) | null }): void {
  googleCalendar = next.googleCalendar;
}

/** The registered connection, or null in a build without it. */
export function deletionGoogleCalendar(): (() => Promise<GoogleDeletionPort>) | null {
  return googleCalendar;
}
