// A thin client of the Calendar API calls the planner uses. Each call sends
// one request bounded by a 20 s time-out and turns a refusal into
// `GoogleApiError` with Google's status and reason; retries are the callers'.
import { dropAccessToken } from "./auth";
import { API_BASE_PATH, googleEnvironment } from "./config";
import { GoogleApiError, GoogleSyncTokenInvalidError } from "./errors";

export const REQUEST_TIMEOUT_MS = 20_000;
export const EVENT_PAGE_SIZE = 250;
export const INSTANCE_PAGE_SIZE = 2500;

export interface GoogleTime {
  date?: string | null;
  dateTime?: string | null;
  timeZone?: string | null;
}

export interface GoogleEvent {
  id: string;
  status?: string;
  summary?: string;
  start?: GoogleTime;
  end?: GoogleTime;
  recurrence?: string[];
  recurringEventId?: string;
  originalStartTime?: GoogleTime;
  reminders?: { useDefault: boolean; overrides?: { method: string; minutes: number }[] };
}

export type GoogleEventInput = Partial<Omit<GoogleEvent, "id">>;

export interface EventPage {
  items?: GoogleEvent[];
  nextPageToken?: string;
  nextSyncToken?: string;
}

export interface CalendarListEntry {
  id: string;
  summary?: string;
  primary?: boolean;
  accessRole?: string;
  dataOwner?: string;
}

const seg = encodeURIComponent;

async function request<T>(token: string, method: string, path: string, body?: unknown): Promise<T> {
  const env = googleEnvironment();
  const controller = new AbortController();
  const timer = setTimeout(() => controller.abort(), REQUEST_TIMEOUT_MS);
  try {
    const response = await env.fetch(env.origins.api + API_BASE_PATH + path, {
      method,
      headers: { Authorization: `Bearer ${token}`, "Content-Type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: controller.signal,
    });
    if (!response.ok) {
      const text = await response.text().catch(() => "");
      // Refused before its time (revoked elsewhere): the next caller refreshes instead of reusing it for up to an hour.
      if (response.status === 401) dropAccessToken(token);
      throw new GoogleApiError(method, path, response.status, text, response.headers.get("Retry-After"));
    }
    if (response.status === 204) return undefined as T;
    return (await response.json()) as T;
  } finally {
    clearTimeout(timer);
  }
}

const gone = (error: unknown) => error instanceof GoogleApiError && (error.status === 404 || error.status === 410);

/**
 * Inserts an event. With `id` (base32hex, 5 to 1024 characters) the caller
 * names the event, so that sending the same insert twice cannot make two:
 * Google answers the second with 409.
 */
export function insertEvent(token: string, calendarId: string, event: GoogleEventInput & { id?: string }): Promise<GoogleEvent> {
  return request(token, "POST", `/calendars/${seg(calendarId)}/events`, event);
}

/** One event as Google has it now; a deleted one comes back with status "cancelled". */
export function getEvent(token: string, calendarId: string, eventId: string): Promise<GoogleEvent> {
  return request(token, "GET", `/calendars/${seg(calendarId)}/events/${seg(eventId)}`);
}

export function updateEvent(token: string, calendarId: string, eventId: string, event: GoogleEventInput): Promise<GoogleEvent> {
  return request(token, "PATCH", `/calendars/${seg(calendarId)}/events/${seg(eventId)}`, event);
}

export async function deleteEvent(token: string, calendarId: string, eventId: string): Promise<void> {
  try {
    await request(token, "DELETE", `/calendars/${seg(calendarId)}/events/${seg(eventId)}`);
  } catch (error) {
    if (!gone(error)) throw error;
  }
}

export async function listEvents(token: string, calendarId: string, options: { syncToken?: string; timeMin?: string; pageToken?: string }): Promise<EventPage> {
  const q = new URLSearchParams({ singleEvents: "false", maxResults: String(EVENT_PAGE_SIZE) });
  if (options.syncToken) q.set("syncToken", options.syncToken);
  else if (options.timeMin) q.set("timeMin", options.timeMin);
  if (options.pageToken) q.set("pageToken", options.pageToken);
  try {
    return await request<EventPage>(token, "GET", `/calendars/${seg(calendarId)}/events?${q}`);
  } catch (error) {
    if (error instanceof GoogleApiError && error.status === 410) throw new GoogleSyncTokenInvalidError();
    throw error;
  }
}

export async function listInstances(token: string, calendarId: string, eventId: string, params: Record<string, string>): Promise<GoogleEvent[]> {
  const out: GoogleEvent[] = [];
  let pageToken: string | undefined;
  do {
    const q = new URLSearchParams({ ...params, maxResults: String(INSTANCE_PAGE_SIZE) });
    if (pageToken) q.set("pageToken", pageToken);
    const page = await request<EventPage>(token, "GET", `/calendars/${seg(calendarId)}/events/${seg(eventId)}/instances?${q}`);
    out.push(...(page.items ?? []));
    pageToken = page.nextPageToken;
  } while (pageToken);
  return out;
}

export function getGoogleCalendarListEntry(token: string, calendarId: string): Promise<CalendarListEntry> {
  return request(token, "GET", `/users/me/calendarList/${seg(calendarId)}`);
}

export async function listGoogleCalendars(token: string): Promise<CalendarListEntry[]> {
  return (await request<{ items?: CalendarListEntry[] }>(token, "GET", "/users/me/calendarList")).items ?? [];
}

export function createGoogleCalendar(token: string, summary: string): Promise<{ id: string; summary: string }> {
  return request(token, "POST", "/calendars", { summary });
}

export async function deleteGoogleCalendar(token: string, calendarId: string): Promise<void> {
  try {
    await request(token, "DELETE", `/calendars/${seg(calendarId)}`);
  } catch (error) {
    if (!gone(error)) throw error;
  }
}
