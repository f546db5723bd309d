// What the rest of the app uses of the Google Calendar integration. The
// store and the account code reach `auth`, `sync` and `gated-pull` by their
// module paths, loaded on first use.
export { GoogleAutoPull, useGoogleAutoPull, useGoogleRefresh, type GoogleRefresh } from "./auto-pull";
export { CalendarList } from "./CalendarList";
export { GoogleCalendarSections } from "./GoogleCalendarSections";
export { googlePullIdle, pullGoogleCalendar, type PullErrorKind } from "./gated-pull";
export { isGoogleCalendarConfigured, isPlainWeb } from "./config";
export { GOOGLE_REFRESH_TEXT } from "./texts";
