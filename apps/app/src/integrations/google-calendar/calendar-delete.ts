// Deleting a calendar in Google itself, with every answer turned into an
// outcome the calendar list can explain. Null means the calendar is gone
// from Google (deleted now, or already).
import { deleteGoogleCalendar, getGoogleCalendarListEntry } from "./api";
import { getConnectedEmail, getValidGoogleAccessToken } from "./auth";
import { GoogleApiError, GoogleAuthExpiredError } from "./errors";

export type DeleteOutcome = "primary" | "notOwner" | "expired" | "rateLimited" | "notFound" | "failed" | "unknown";

export function outcomeOfError(error: unknown): DeleteOutcome {
  if (error instanceof GoogleAuthExpiredError) return "expired";
  if (error instanceof GoogleApiError) {
    if (error.isRateLimit) return "rateLimited";
    if (error.status === 404 || error.status === 410) return "notFound";
    if (error.status === 403) return "notOwner";
  }
  return "failed";
}

export async function deleteCalendarInGoogle(googleCalendarId: string): Promise<DeleteOutcome | null> {
  let token: string | null;
  try {
    const [t, email] = await Promise.all([getValidGoogleAccessToken(), getConnectedEmail()]);
    token = t;
    if (!token || !email) return "failed";
    const entry = await getGoogleCalendarListEntry(token, googleCalendarId);
    if (entry.primary) return "primary";
    if (entry.accessRole !== "owner" || (entry.dataOwner ?? "").toLowerCase() !== email.toLowerCase() || !entry.dataOwner) return "notOwner";
  } catch (error) {
    console.warn("[google-calendar] calendar lookup before delete failed", error);
    return outcomeOfError(error);
  }
  try {
    await deleteGoogleCalendar(token, googleCalendarId);
    return null;
  } catch (error) {
    console.warn("[google-calendar] calendar delete failed", error);
    if (error instanceof GoogleApiError && error.status < 500) return outcomeOfError(error);
    // No answer that settles it (server error, time-out, no network): look again.
    try {
      await getGoogleCalendarListEntry(token, googleCalendarId);
      return "unknown";
    } catch (again) {
      return again instanceof GoogleApiError && again.status === 404 ? null : "unknown";
    }
  }
}
