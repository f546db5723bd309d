// A stand-in for Google on 127.0.0.1, for the Calendar integration's tests:
// the Calendar API v3 calls the program makes (events with insert, patch,
// delete, incremental lists with page and sync tokens, instances of
// recurring events, the calendar list, creating and deleting calendars),
// the OAuth consent page (redirecting to the loopback listener), token
// revocation, and the backend's token broker function. Errors come in
// Google's own shapes. Tests steer it through its methods, or through the
// control endpoints under /control/ when it runs in another process.
import { createHash, randomBytes } from "node:crypto";
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export interface GTime {
  date?: string | null;
  dateTime?: string | null;
  timeZone?: string | null;
}

export interface GEvent {
  id: string;
  status: "confirmed" | "cancelled";
  summary?: string;
  start?: GTime;
  end?: GTime;
  recurrence?: string[];
  recurringEventId?: string;
  originalStartTime?: GTime;
  reminders?: unknown;
  /** Change sequence of the last write: what sync tokens count. */
  seq: number;
}

export interface GCalendar {
  id: string;
  summary: string;
  primary?: boolean;
  accessRole: string;
  dataOwner?: string;
  events: Map<string, GEvent>;
}

export interface LoggedRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  body: unknown;
  status: number;
}

interface Failure {
  method?: string;
  path: RegExp;
  status: number;
  reason?: string;
  times: number;
  /** Matching requests let through before this failure applies. */
  skip?: number;
  /** Answer with a body that is not JSON. */
  text?: string;
  /** Sent as the Retry-After header. */
  retryAfter?: string;
  /** Close the connection without an answer (the request is not carried out, unless `carriedOut`). */
  drop?: boolean;
  /** Wait this long before answering; with no status the request is then carried out. */
  delayMs?: number;
  /**
   * Carry the request out first, then lose the answer: with `drop` the
   * connection closes instead of the answer, with `delayMs` the answer comes
   * that much later. What a lost or late answer looks like to the caller.
   */
  carriedOut?: boolean;
}

export type BrokerReply = { status: number; body: Record<string, unknown> };
export type BrokerCall = { userId: string; body: unknown };

export interface GoogleStandIn {
  origin: string;
  email: string;
  requests: LoggedRequest[];
  /** Actions the broker was called with, in order. */
  brokerCalls: string[];
  calendars: Map<string, GCalendar>;
  consentMode: "approve" | "deny" | "wrongState";
  accessTokenSeconds: number;
  /** Events per list page (Google's own page size is at most the caller's maxResults). */
  pageSize: number;
  addCalendar(entry: Partial<Omit<GCalendar, "events">> & { id: string }): GCalendar;
  /** An event written as another client would (new id unless given); returns it. */
  putEvent(calendarId: string, event: Partial<GEvent>): GEvent;
  patchEvent(calendarId: string, eventId: string, patch: Partial<GEvent>): GEvent;
  cancelEvent(calendarId: string, eventId: string): void;
  /** Cancels one occurrence of a series, as Google's own editor does. */
  cancelInstance(calendarId: string, masterId: string, originalStart: GTime): GEvent;
  /**
   * Answers the next matching request with an error (status), a closed
   * connection (drop) or after a delay (delayMs, alone: then served); with
   * carriedOut the request is served first and only its answer is dropped or
   * held back.
   */
  failNext(failure: Partial<Failure> & { path: RegExp }): void;
  /**
   * Holds the next matching request until the returned function is called;
   * its `arrived` settles once that request has reached the stand-in.
   */
  hold(method: string, path: RegExp): (() => void) & { arrived: Promise<void> };
  invalidateSyncTokens(calendarId?: string): void;
  /** Forgets the failures, drops and delays still planned. */
  clearFailures(): void;
  /** Every occurrence a person would see in the calendar between the two instants: single events, and each series' instances with their exceptions. */
  occurrences(calendarId: string, fromMs: number, toMs: number): { eventId: string; start: string; end: string; summary?: string }[];
  /** A grant as a finished consent leaves it; for tests that skip the consent page. */
  issueGrant(): { refreshToken: string; accessToken: string; expiresAt: string };
  revokeGrant(refreshToken: string): void;
  /** Revokes every access token issued so far, leaving the grants. */
  revokeAccessTokens(): void;
  broker(call: BrokerCall): Promise<BrokerReply>;
  /** Forgets calendars, planned failures, held requests and the logs. */
  reset(): void;
  close(): Promise<void>;
}

const sha256url = (text: string) => createHash("sha256").update(text).digest("base64url");
const token = (prefix: string) => `${prefix}${randomBytes(12).toString("hex")}`;
const eventId = () => randomBytes(10).toString("hex");

function googleError(status: number, reason: string, message = reason) {
  return { error: { code: status, message, errors: [{ domain: "global", reason, message }] } };
}

function stamp(ms: number): string {
  return new Date(ms)
    .toISOString()
    .replace(/[-:]/g, "")
    .replace(/\.\d{3}/, "");
}

/** The offset of a zone from UTC at an instant, in ms (wall time minus UTC). */
function zoneOffset(ms: number, zone: string): number {
  const parts = Object.fromEntries(
    new Intl.DateTimeFormat("en-US", { timeZone: zone, hourCycle: "h23", year: "numeric", month: "2-digit", day: "2-digit", hour: "2-digit", minute: "2-digit", second: "2-digit" })
      .formatToParts(new Date(ms))
      .map((p) => [p.type, p.value]),
  );
  return Date.UTC(+parts.year, +parts.month - 1, +parts.day, +parts.hour, +parts.minute, +parts.second) - Math.floor(ms / 1000) * 1000;
}

/**
 * The instant of a wall-clock time (given as if it were UTC) in a zone, as
 * Google places it: a time a change skips moves forward, a time the clocks
 * show twice takes its first instant.
 */
function wallToInstant(wall: number, zone: string): number {
  const offsets = new Set([-1, 0, 1].map((days) => zoneOffset(wall + days * 86_400_000, zone)));
  const real = [...offsets].map((o) => wall - o).filter((t) => zoneOffset(t, zone) === wall - t);
  if (real.length > 0) return Math.min(...real);
  const first = wall - zoneOffset(wall, zone);
  return Math.max(first, wall - zoneOffset(first, zone));
}

const DATE_VALUE = /^(\d{4})(\d{2})(\d{2})(?:T(\d{2})(\d{2})(\d{2})(Z?))?$/;

/**
 * Start instants of a simple recurrence: FREQ (MINUTELY … WEEKLY), INTERVAL,
 * COUNT, UNTIL, BYDAY; EXDATE excluded. Daily and weekly rules of a timed
 * event with a zone keep its wall-clock time in that zone, across changes of
 * daylight-saving time, as Google does.
 */
export function expandRecurrence(start: GTime, recurrence: readonly string[], fromMs: number, toMs: number, limit = 200_000): number[] {
  const allDay = !!start.date && !start.dateTime;
  const first = Date.parse(allDay ? `${start.date}T00:00:00Z` : start.dateTime!);
  const zone = !allDay && start.timeZone ? start.timeZone : "UTC";
  const toInstant = (wall: number) => (zone === "UTC" ? wall : wallToInstant(wall, zone));
  const valueMs = (v: string, tzid: string | undefined) => {
    const m = DATE_VALUE.exec(v.trim());
    if (!m) return NaN;
    const wall = Date.UTC(+m[1], +m[2] - 1, +m[3], +(m[4] ?? 0), +(m[5] ?? 0), +(m[6] ?? 0));
    if (m[7] === "Z" || !m[4]) return wall;
    return tzid ? wallToInstant(wall, tzid) : toInstant(wall);
  };
  const rule = recurrence.find((l) => l.toUpperCase().startsWith("RRULE:"));
  const excluded = new Set<number>();
  for (const line of recurrence) {
    if (!line.toUpperCase().startsWith("EXDATE")) continue;
    const tzid = /TZID=([^;:]+)/i.exec(line.slice(0, line.indexOf(":")))?.[1];
    for (const v of line.slice(line.indexOf(":") + 1).split(",")) {
      const at = valueMs(v, tzid);
      if (Number.isFinite(at)) excluded.add(at);
    }
  }
  if (!rule) return [first];
  const parts = Object.fromEntries(
    rule
      .slice(6)
      .split(";")
      .map((p) => p.split("=") as [string, string]),
  );
  const interval = Number(parts.INTERVAL ?? 1);
  const count = parts.COUNT ? Number(parts.COUNT) : Infinity;
  const um = parts.UNTIL ? DATE_VALUE.exec(parts.UNTIL) : null;
  const until = um ? (um[4] ? valueMs(parts.UNTIL, undefined) : Date.UTC(+um[1], +um[2] - 1, +um[3], 23, 59, 59)) : Infinity;
  const byWall = parts.FREQ === "DAILY" || parts.FREQ === "WEEKLY";
  const step = { MINUTELY: 60_000, HOURLY: 3_600_000, DAILY: 86_400_000, WEEKLY: 86_400_000 }[parts.FREQ as string] ?? 86_400_000;
  const firstWall = byWall ? first + (zone === "UTC" ? 0 : zoneOffset(first, zone)) : first;
  const codes = ["SU", "MO", "TU", "WE", "TH", "FR", "SA"];
  const byDay: number[] | null =
    parts.FREQ === "WEEKLY" ? (parts.BYDAY ? parts.BYDAY.split(",").map((d: string) => codes.indexOf(d.slice(-2))) : [new Date(firstWall).getUTCDay()]) : null;
  const out: number[] = [];
  let n = 0;
  for (let i = 0, w = firstWall; n < count && i < limit * 8; i++, w += byDay ? 86_400_000 : step * interval) {
    // Daily and weekly steps count wall-clock days; shorter steps count elapsed time.
    const t = byWall ? toInstant(w) : w;
    if (t > until || t >= toMs) break;
    if (byDay) {
      const week = Math.floor((w - firstWall) / (7 * 86_400_000));
      if (!byDay.includes(new Date(w).getUTCDay()) || week % interval !== 0) continue;
    }
    n++;
    if (t >= fromMs && !excluded.has(t)) out.push(t);
    if (out.length >= limit) break;
  }
  return out;
}

function readBody(req: IncomingMessage): Promise<string> {
  return new Promise((resolve, reject) => {
    const chunks: Buffer[] = [];
    req.on("data", (c: Buffer) => chunks.push(c));
    req.on("end", () => resolve(Buffer.concat(chunks).toString("utf8")));
    req.on("error", reject);
  });
}

// The program's page is of another origin than the stand-in, as it is of
// Google's: it may call only what these headers allow.
const CORS = {
  "Access-Control-Allow-Origin": "*",
  "Access-Control-Allow-Methods": "GET, POST, PATCH, PUT, DELETE, OPTIONS",
  "Access-Control-Allow-Headers": "authorization, apikey, content-type, x-client-info",
  "Access-Control-Max-Age": "600",
  "Access-Control-Expose-Headers": "Retry-After",
};

/** `port` 0 (the default) takes any free port; the real program's test build names a fixed one. */
export async function startGoogleStandIn(options: { email?: string; port?: number } = {}): Promise<GoogleStandIn> {
  const email = options.email ?? "planner.user@example.com";
  let seq = 0;
  const calendars = new Map<string, GCalendar>();
  const minSeq = new Map<string, number>();
  const failures: Failure[] = [];
  const holds: { method: string; path: RegExp; gate: Promise<void>; arrive: () => void }[] = [];
  const codes = new Map<string, { challenge: string; redirectUri: string }>();
  const grants = new Map<string, { revoked: boolean }>();
  const accessTokens = new Map<string, { refreshToken: string; expiresAt: number; revoked: boolean }>();
  const requests: LoggedRequest[] = [];
  const brokerCalls: string[] = [];

  const self: GoogleStandIn = {
    origin: "",
    email,
    requests,
    brokerCalls,
    calendars,
    consentMode: "approve",
    accessTokenSeconds: 3600,
    pageSize: 250,
    addCalendar(entry) {
      const cal: GCalendar = { summary: entry.id, accessRole: "owner", dataOwner: email, ...entry, events: new Map() };
      calendars.set(cal.id, cal);
      return cal;
    },
    putEvent(calendarId, event) {
      const cal = calendars.get(calendarId);
      if (!cal) throw new Error(`no calendar ${calendarId}`);
      const stored: GEvent = { status: "confirmed", ...event, id: event.id ?? eventId(), seq: ++seq };
      cal.events.set(stored.id, stored);
      return stored;
    },
    patchEvent(calendarId, id, patch) {
      const cal = calendars.get(calendarId)!;
      const stored = { ...cal.events.get(id)!, ...patch, id, seq: ++seq };
      cal.events.set(id, stored);
      return stored;
    },
    cancelEvent(calendarId, id) {
      self.patchEvent(calendarId, id, { status: "cancelled" });
    },
    cancelInstance(calendarId, masterId, originalStart) {
      const at = Date.parse(originalStart.dateTime ?? `${originalStart.date}T00:00:00Z`);
      return self.putEvent(calendarId, { id: `${masterId}_${stamp(at)}`, status: "cancelled", recurringEventId: masterId, originalStartTime: originalStart });
    },
    failNext(f) {
      failures.push({ times: 1, status: 0, ...f });
    },
    hold(method, path) {
      let release!: () => void;
      let arrive!: () => void;
      const arrived = new Promise<void>((resolve) => (arrive = resolve));
      holds.push({ method, path, gate: new Promise<void>((resolve) => (release = resolve)), arrive });
      return Object.assign(() => release(), { arrived });
    },
    clearFailures() {
      failures.length = 0;
    },
    occurrences(calendarId, fromMs, toMs) {
      const cal = calendars.get(calendarId)!;
      const at = (t?: GTime) => new Date(Date.parse(t?.dateTime ?? `${t?.date}T00:00:00Z`)).toISOString();
      const out: { eventId: string; start: string; end: string; summary?: string }[] = [];
      for (const e of cal.events.values()) {
        if (e.status === "cancelled" || e.recurringEventId || !e.start || !e.end) continue;
        const list = e.recurrence?.length ? instancesOf(cal, e, fromMs - 86_400_000, toMs) : [e];
        for (const o of list) {
          if (o.status === "cancelled" || !o.start || !o.end) continue;
          const start = Date.parse(at(o.start));
          if (start < fromMs || start >= toMs) continue;
          out.push({ eventId: o.id, start: at(o.start), end: at(o.end), summary: o.summary });
        }
      }
      return out;
    },
    invalidateSyncTokens(calendarId) {
      for (const id of calendarId ? [calendarId] : calendars.keys()) minSeq.set(id, seq + 1);
    },
    issueGrant() {
      const refreshToken = token("rt-");
      grants.set(refreshToken, { revoked: false });
      return { refreshToken, ...newAccessToken(refreshToken) };
    },
    revokeGrant(refreshToken) {
      const g = grants.get(refreshToken);
      if (g) g.revoked = true;
      for (const t of accessTokens.values()) if (t.refreshToken === refreshToken) t.revoked = true;
    },
    revokeAccessTokens() {
      for (const t of accessTokens.values()) t.revoked = true;
    },
    async broker(call) {
      const body = (call.body ?? {}) as Record<string, string>;
      brokerCalls.push(String(body.action));
      if (body.action === "exchange") {
        const code = codes.get(body.code);
        codes.delete(body.code);
        if (!code || code.redirectUri !== body.redirectUri || sha256url(body.codeVerifier ?? "") !== code.challenge) return { status: 400, body: { error: "invalid_grant" } };
        const grant = self.issueGrant();
        return { status: 200, body: { ...grant, email } };
      }
      if (body.action === "refresh") {
        const grant = grants.get(body.refreshToken);
        if (!grant || grant.revoked) return { status: 410, body: { error: "invalid_grant" } };
        return { status: 200, body: newAccessToken(body.refreshToken) };
      }
      return { status: 400, body: { error: "unknown action" } };
    },
    reset() {
      calendars.clear();
      failures.length = 0;
      holds.length = 0;
      requests.length = 0;
      brokerCalls.length = 0;
      self.consentMode = "approve";
      self.accessTokenSeconds = 3600;
      self.pageSize = 250;
    },
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };

  function newAccessToken(refreshToken: string) {
    const accessToken = token("at-");
    const expiresAt = Date.now() + self.accessTokenSeconds * 1000;
    accessTokens.set(accessToken, { refreshToken, expiresAt, revoked: false });
    return { accessToken, expiresAt: new Date(expiresAt).toISOString() };
  }

  function syncTokenOf(calendarId: string, at: number) {
    return `st-${Buffer.from(`${calendarId}\n${at}`).toString("base64url")}`;
  }

  function instancesOf(cal: GCalendar, master: GEvent, fromMs: number, toMs: number): GEvent[] {
    if (!master.start || !master.recurrence) return [];
    const allDay = !!master.start.date && !master.start.dateTime;
    const length = Date.parse(master.end?.dateTime ?? `${master.end?.date}T00:00:00Z`) - Date.parse(master.start.dateTime ?? `${master.start.date}T00:00:00Z`);
    const time = (ms: number): GTime => (allDay ? { date: new Date(ms).toISOString().slice(0, 10) } : { dateTime: new Date(ms).toISOString(), timeZone: master.start?.timeZone });
    return expandRecurrence(master.start, master.recurrence, fromMs, toMs).map((at) => {
      const id = `${master.id}_${stamp(at)}`;
      const exception = cal.events.get(id);
      if (exception) return exception;
      return {
        id,
        status: "confirmed",
        summary: master.summary,
        start: time(at),
        end: time(at + length),
        recurringEventId: master.id,
        originalStartTime: time(at),
        seq: master.seq,
      };
    });
  }

  const wire = (e: GEvent) => {
    const { seq: _seq, ...rest } = e;
    return rest;
  };

  async function handle(req: IncomingMessage, res: ServerResponse): Promise<void> {
    const url = new URL(req.url ?? "/", "http://127.0.0.1");
    const method = req.method ?? "GET";
    const text = await readBody(req);
    let body: unknown = undefined;
    try {
      body = text ? JSON.parse(text) : undefined;
    } catch {
      body = text;
    }
    let lose: Failure | undefined;
    const send = (status: number, payload?: unknown, extra: Record<string, string> = {}) => {
      if (lose) {
        // Carried out; the answer is lost or late.
        const late = lose;
        lose = undefined;
        if (late.drop) {
          requests.push({ method, path: url.pathname, query: Object.fromEntries(url.searchParams), body, status: 0 });
          req.socket.destroy();
          return;
        }
        setTimeout(() => send(status, payload, extra), late.delayMs ?? 0);
        return;
      }
      requests.push({ method, path: url.pathname, query: Object.fromEntries(url.searchParams), body, status });
      const headers = { ...CORS, ...extra };
      if (payload === undefined) {
        res.writeHead(status, headers).end();
      } else if (typeof payload === "string") {
        res.writeHead(status, { "Content-Type": "text/plain", ...headers }).end(payload);
      } else {
        res.writeHead(status, { "Content-Type": "application/json", ...headers }).end(JSON.stringify(payload));
      }
    };
    const p = url.pathname;
    if (method === "OPTIONS") {
      res.writeHead(204, CORS).end();
      return;
    }

    if (p.startsWith("/control/")) return control(p, method, body, send);

    const held = holds.findIndex((h) => h.method === method && h.path.test(p));
    if (held >= 0) {
      const [hold] = holds.splice(held, 1);
      hold.arrive();
      await hold.gate;
    }

    let failure: Failure | undefined;
    for (const f of failures) {
      if (f.times <= 0 || !f.path.test(p) || (f.method && f.method !== method)) continue;
      if (f.skip) {
        f.skip--;
        continue;
      }
      failure = f;
      break;
    }
    if (failure?.carriedOut) {
      failure.times--;
      lose = failure;
    } else if (failure) {
      failure.times--;
      if (failure.delayMs) await new Promise((resolve) => setTimeout(resolve, failure.delayMs));
      if (failure.drop) {
        requests.push({ method, path: url.pathname, query: Object.fromEntries(url.searchParams), body, status: 0 });
        req.socket.destroy();
        return;
      }
      if (failure.status) {
        const status = failure.status;
        return send(status, failure.text ?? googleError(status, failure.reason ?? "backendError"), failure.retryAfter ? { "Retry-After": failure.retryAfter } : {});
      }
    }

    if (p === "/o/oauth2/v2/auth" && method === "GET") {
      const q = url.searchParams;
      const redirect = q.get("redirect_uri") ?? "";
      if (!/^http:\/\/127\.0\.0\.1:\d+\/?$/.test(redirect) || q.get("code_challenge_method") !== "S256" || !q.get("code_challenge") || !q.get("state")) {
        return send(400, "invalid_request");
      }
      const target = new URL(redirect);
      target.searchParams.set("state", self.consentMode === "wrongState" ? `${q.get("state")}x` : q.get("state")!);
      if (self.consentMode === "deny") {
        target.searchParams.set("error", "access_denied");
      } else {
        const code = token("code-");
        codes.set(code, { challenge: q.get("code_challenge")!, redirectUri: redirect });
        target.searchParams.set("code", code);
      }
      return send(302, "", { Location: target.toString() });
    }

    if (p === "/revoke" && method === "POST") {
      const t = new URLSearchParams(text).get("token") ?? "";
      if (!grants.has(t) && !accessTokens.has(t)) return send(400, { error: "invalid_token" });
      self.revokeGrant(t);
      return send(200, {});
    }

    if (p === "/functions/v1/google-calendar" && method === "POST") {
      const bearer = (req.headers.authorization ?? "").replace(/^Bearer /, "");
      if (!bearer || !req.headers.apikey) return send(401, { error: "unauthorized" });
      const reply = await self.broker({ userId: bearer, body });
      return send(reply.status, reply.body);
    }

    if (!p.startsWith("/calendar/v3/")) return send(404, googleError(404, "notFound"));
    const auth = accessTokens.get((req.headers.authorization ?? "").replace(/^Bearer /, ""));
    if (!auth || auth.revoked || auth.expiresAt <= Date.now()) return send(401, googleError(401, "authError", "Invalid Credentials"));

    const parts = p
      .slice("/calendar/v3/".length)
      .split("/")
      .map((s) => decodeURIComponent(s));
    // users/me/calendarList[/id]
    if (parts[0] === "users" && parts[2] === "calendarList") {
      const entry = (c: GCalendar) => ({ id: c.id, summary: c.summary, primary: c.primary, accessRole: c.accessRole, dataOwner: c.dataOwner });
      if (parts.length === 3) return send(200, { items: [...calendars.values()].map(entry) });
      const cal = calendars.get(parts[3]);
      return cal ? send(200, entry(cal)) : send(404, googleError(404, "notFound"));
    }
    if (parts[0] !== "calendars") return send(404, googleError(404, "notFound"));
    if (parts.length === 1 && method === "POST") {
      const cal = self.addCalendar({ id: `${eventId()}@group.calendar.example`, summary: String((body as { summary?: string })?.summary ?? "") });
      return send(200, { id: cal.id, summary: cal.summary });
    }
    const cal = calendars.get(parts[1]);
    if (!cal) return send(404, googleError(404, "notFound"));
    if (parts.length === 2 && method === "DELETE") {
      calendars.delete(cal.id);
      return send(204);
    }
    if (parts[2] !== "events") return send(404, googleError(404, "notFound"));

    if (parts.length === 3 && method === "POST") {
      const e = body as Partial<GEvent>;
      // A client may name the event: base32hex, 5 to 1024 characters, once per calendar (a deleted event keeps its id).
      if (e.id !== undefined && !/^[0-9a-v]{5,1024}$/.test(String(e.id))) return send(400, googleError(400, "invalid", "Invalid resource id value."));
      if (e.id !== undefined && cal.events.has(e.id)) return send(409, googleError(409, "duplicate", "The requested identifier already exists."));
      const stored = self.putEvent(cal.id, { ...e, id: e.id, status: "confirmed" });
      return send(200, wire(stored));
    }
    if (parts.length === 3 && method === "GET") {
      const q = url.searchParams;
      const pageSize = Math.min(Number(q.get("maxResults") ?? 250), self.pageSize);
      let since = -1;
      let snapshot = seq;
      let offset = 0;
      const pageToken = q.get("pageToken");
      if (pageToken) {
        const [o, s, sn] = Buffer.from(pageToken, "base64url").toString().split("\n").map(Number);
        offset = o;
        since = s;
        snapshot = sn;
      } else if (q.get("syncToken")) {
        const [id, at] = Buffer.from(q.get("syncToken")!.slice(3), "base64url").toString().split("\n");
        if (id !== cal.id || Number(at) < (minSeq.get(cal.id) ?? 0))
          return send(410, googleError(410, "fullSyncRequired", "Sync token is no longer valid, a full sync is required."));
        since = Number(at);
      }
      const timeMin = q.get("timeMin") ? Date.parse(q.get("timeMin")!) : -Infinity;
      const showDeleted = q.get("showDeleted") === "true";
      const all = [...cal.events.values()]
        .filter((e) => e.seq <= snapshot)
        .filter((e) =>
          since >= 0
            ? e.seq > since
            : // Without showDeleted Google still lists cancelled occurrences of a series.
              (e.status !== "cancelled" || showDeleted || !!e.recurringEventId) &&
              (!!e.recurrence?.length || Date.parse(e.end?.dateTime ?? `${e.end?.date}T00:00:00Z`) >= timeMin || !!e.recurringEventId),
        )
        .sort((a, b) => a.seq - b.seq);
      const page = all.slice(offset, offset + pageSize);
      const last = offset + pageSize >= all.length;
      return send(200, {
        items: page.map(wire),
        ...(last ? { nextSyncToken: syncTokenOf(cal.id, snapshot) } : { nextPageToken: Buffer.from(`${offset + pageSize}\n${since}\n${snapshot}`).toString("base64url") }),
      });
    }
    const id = parts[3];
    const [masterId, at] = id.split("_");
    const master = cal.events.get(masterId);
    if (parts[4] === "instances" && method === "GET") {
      if (!master || master.status === "cancelled") return send(410, googleError(410, "deleted"));
      const q = url.searchParams;
      let items: GEvent[];
      if (q.get("originalStart")) {
        const want = Date.parse(q.get("originalStart")!);
        items = instancesOf(cal, master, want, want + 1);
      } else {
        items = instancesOf(
          cal,
          master,
          q.get("timeMin") ? Date.parse(q.get("timeMin")!) : -Infinity,
          q.get("timeMax") ? Date.parse(q.get("timeMax")!) : Date.now() + 400 * 86_400_000,
        );
      }
      const size = Number(q.get("maxResults") ?? 2500);
      const offset = Number(q.get("pageToken") ?? 0);
      const page = items.slice(offset, offset + size);
      return send(200, { items: page.map(wire), ...(offset + size < items.length ? { nextPageToken: String(offset + size) } : {}) });
    }
    let stored = cal.events.get(id);
    // An instance never written before exists as soon as its series does.
    if (!stored && master && at) {
      const m = /^(\d{4})(\d{2})(\d{2})T(\d{2})(\d{2})(\d{2})Z$/.exec(at);
      const ms = m ? Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]) : NaN;
      if (Number.isFinite(ms)) stored = instancesOf(cal, master, ms, ms + 1).find((e) => e.id === id);
    }
    if (!stored) return send(404, googleError(404, "notFound"));
    if (method === "PATCH") {
      if (stored.status === "cancelled") return send(410, googleError(410, "deleted"));
      const next = self.putEvent(cal.id, { ...stored, ...(body as Partial<GEvent>), id });
      // A series whose times changed loses the exceptions of occurrences it no longer has.
      if (next.recurrence?.length && next.start && !next.recurringEventId) {
        for (const e of [...cal.events.values()]) {
          if (e.recurringEventId !== id || !e.originalStartTime) continue;
          const at = Date.parse(e.originalStartTime.dateTime ?? `${e.originalStartTime.date}T00:00:00Z`);
          if (expandRecurrence(next.start, next.recurrence, at, at + 1).includes(at)) continue;
          // A cancelled one is forgotten: moving the series back does not bring its cancellation back.
          if (e.status === "cancelled") cal.events.delete(e.id);
          else self.putEvent(cal.id, { ...e, status: "cancelled" });
        }
      }
      return send(200, wire(next));
    }
    if (method === "DELETE") {
      if (stored.status === "cancelled") return send(410, googleError(410, "deleted"));
      self.putEvent(cal.id, { ...stored, id, status: "cancelled" });
      return send(204);
    }
    if (method === "GET") return send(200, wire(stored));
    return send(405, googleError(405, "methodNotAllowed"));
  }

  function control(p: string, method: string, body: unknown, send: (status: number, payload?: unknown) => void) {
    const b = (body ?? {}) as never;
    if (p === "/control/log" && method === "GET") return send(200, requests);
    if (p === "/control/seed" && method === "POST") {
      const seeded = b as { calendars?: (Partial<GCalendar> & { id: string })[]; events?: { calendarId: string; event: Partial<GEvent> }[] };
      for (const c of seeded.calendars ?? []) self.addCalendar(c);
      const events = (seeded.events ?? []).map(({ calendarId, event }) => wire(self.putEvent(calendarId, event)));
      return send(200, { events });
    }
    if (p === "/control/mutate" && method === "POST") {
      const m = b as { calendarId: string; eventId: string; patch: Partial<GEvent> };
      return send(200, wire(self.patchEvent(m.calendarId, m.eventId, m.patch)));
    }
    if (p === "/control/fail" && method === "POST") {
      const f = b as {
        method?: string;
        path: string;
        status?: number;
        reason?: string;
        times?: number;
        retryAfter?: string;
        drop?: boolean;
        delayMs?: number;
        carriedOut?: boolean;
      };
      self.failNext({
        method: f.method,
        path: new RegExp(f.path),
        status: f.status ?? 0,
        reason: f.reason,
        times: f.times ?? 1,
        retryAfter: f.retryAfter,
        drop: f.drop,
        delayMs: f.delayMs,
        carriedOut: f.carriedOut,
      });
      return send(200, {});
    }
    if (p === "/control/consent" && method === "POST") {
      self.consentMode = (b as { mode: GoogleStandIn["consentMode"] }).mode;
      return send(200, {});
    }
    return send(404, {});
  }

  const server = createServer((req, res) => {
    handle(req, res).catch((error: unknown) => {
      if (!res.headersSent) res.writeHead(500, { "Content-Type": "text/plain" });
      res.end(String(error));
    });
  });
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port ?? 0, "127.0.0.1", resolve);
  });
  self.origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  return self;
}
