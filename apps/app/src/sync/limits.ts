// What one request to the backend may carry. The backend's front refuses a
// larger body before any procedure sees it, so the client packs its calls
// under the same figure the stand-in enforces: both read build-settings.json
// (the page through a build constant).
const settings = __MORVANITH_SYNC_LIMITS__;

/** Largest request body the backend's front accepts, in bytes. */
export const BACKEND_REQUEST_BYTES: number = settings.backendRequestBytes;

/** Room kept for the call's own envelope (argument names, generation, brackets). */
const ENVELOPE_BYTES = 1024;

/**
 * What the rows of one call may add up to, as JSON text in UTF-8: half of what
 * the front accepts. Requests close to its limit were seen cut at the
 * connection under load, which the client cannot tell from being offline.
 */
export const REQUEST_ROWS_BUDGET = BACKEND_REQUEST_BYTES / 2 - ENVELOPE_BYTES;

/** Largest stored ciphertext of one row that the server keeps (its quota row says the same). */
export const SYNC_ROW_BYTES: number = settings.syncRowBytes;

/** Longest row id the server's table holds. */
export const MAX_SYNC_ID_LENGTH = 200;

const encoder = new TextEncoder();

/** Bytes of a value once it is JSON text in a request body. */
export function jsonBytes(value: unknown): number {
  return encoder.encode(JSON.stringify(value)).length;
}

/**
 * Cuts items into groups of at most `maxCount` whose JSON text stays within
 * `budget` bytes. An item that alone exceeds the budget gets a group of its
 * own, so the caller sees it refused as what it is.
 */
export function packByBytes<T>(items: readonly T[], sizeOf: (item: T) => number, maxCount: number, budget: number = REQUEST_ROWS_BUDGET): T[][] {
  const groups: T[][] = [];
  let current: T[] = [];
  let bytes = 0;
  for (const item of items) {
    // One comma between array elements.
    const size = sizeOf(item) + 1;
    if (current.length > 0 && (current.length >= maxCount || bytes + size > budget)) {
      groups.push(current);
      current = [];
      bytes = 0;
    }
    current.push(item);
    bytes += size;
  }
  if (current.length > 0) groups.push(current);
  return groups;
}

/**
 * What the values of one `in.(…)` filter may add up to in a request's URL,
 * once encoded. Common HTTP fronts refuse a request line past 8 kB (and the
 * whole head past 16 kB) before the backend sees it; the rest of the URL (host,
 * path, the other filters) stays well within what is left.
 */
export const URL_VALUES_BUDGET = 4096;

// PostgREST quotes a value holding one of these; the quotes travel encoded.
const RESERVED = /[,.:()"\\]/;

/** Characters one value adds to an `in.(…)` filter in a URL, its comma included. */
export function urlValueLength(value: string): number {
  return encodeURIComponent(RESERVED.test(value) ? `"${value}"` : value).length + "%2C".length;
}

/** Cuts values into lists whose `in.(…)` filter stays within `budget` characters of URL. */
export function packByUrlLength(values: readonly string[], budget: number = URL_VALUES_BUDGET): string[][] {
  return packByBytes(values, urlValueLength, Number.POSITIVE_INFINITY, budget);
}

/** Whether a backend error is the front refusing the size of the request. */
export function isRequestTooLarge(error: { code?: string; message?: string } | null | undefined, status?: number): boolean {
  if (status === 413) return true;
  if (!error) return false;
  return error.code === "PGRST413" || /request (body|entity) too large|payload too large/i.test(error.message ?? "");
}

/** No answer came at all: the connection failed before the server said anything. */
export function isConnectionFailure(status: number | undefined): boolean {
  return status === 0 || status === undefined;
}
