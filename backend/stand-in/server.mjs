// A local stand-in for the hosted backend's HTTP front: authentication
// (/auth/v1), tables and procedures (/rest/v1) and functions
// (/functions/v1), in front of a PostgreSQL database that holds the
// project's migrations. Listens on 127.0.0.1 only.
import { randomBytes } from "node:crypto";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import pg from "pg";
import { AuthFailure, createAuth } from "./auth.mjs";
import { JwtError, verifyJwt } from "./jwt.mjs";
import { createRest, loadProcedures, RestFailure, statusOfSqlState } from "./rest.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const backendDir = join(here, "..");

/** The publishable key this stand-in accepts unless told another. */
export const STAND_IN_PUBLISHABLE_KEY = "sb_publishable_Qe7vRb2_nLxWc9HsPd4KtM_f3Gy6Zj8";

/** The default knobs: confirmations off, hour-long tokens, no limits, no captcha. */
export const DEFAULT_SETTINGS = Object.freeze({
  autoConfirm: true,
  accessTokenSeconds: 3600,
  codeLifetimeSeconds: 3600,
  minPasswordLength: 6,
  captchaToken: null,
  rateLimits: { emailIntervalSeconds: 0, emailsPerHour: 0, tokenRequestsPer5Min: 0 },
});

/** Runs the platform's pieces and then every migration, in file-name order, on one database. */
export async function migrate(databaseUrl) {
  const client = new pg.Client({ connectionString: databaseUrl });
  await client.connect();
  try {
    await client.query(readFileSync(join(here, "platform.sql"), "utf8"));
    const dir = join(backendDir, "migrations");
    for (const file of readdirSync(dir).filter((f) => f.endsWith(".sql")).sort()) {
      await client.query(readFileSync(join(dir, file), "utf8"));
    }
  } finally {
    await client.end();
  }
}

const CORS = {
  "access-control-allow-origin": "*",
  "access-control-allow-methods": "GET, HEAD, POST, PUT, PATCH, DELETE, OPTIONS",
  "access-control-allow-headers":
    "authorization, apikey, content-type, prefer, accept, accept-profile, content-profile, range, x-client-info, x-supabase-api-version, x-region",
  "access-control-expose-headers": "content-range, x-supabase-api-version",
  "access-control-max-age": "600",
};

/**
 * The largest request body the front accepts: the figure the client packs its
 * calls under (apps/app/build-settings.json), so the two cannot drift apart.
 */
export const REQUEST_BODY_LIMIT = JSON.parse(readFileSync(join(backendDir, "..", "apps", "app", "build-settings.json"), "utf8")).backendRequestBytes;

/** The longest request target the front lets through, as common HTTP fronts do. */
export const REQUEST_LINE_LIMIT = 8192;

function readBody(req, limit = REQUEST_BODY_LIMIT) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on("data", (c) => {
      size += c.length;
      // Past the limit the rest is read and dropped: the client gets its 413
      // answer instead of a reset connection it could not tell from being offline.
      if (size <= limit) chunks.push(c);
    });
    req.on("end", () => {
      if (size > limit) {
        reject(new RestFailure(413, { code: "PGRST413", details: null, hint: null, message: `request body too large (${size} bytes, limit ${limit})` }));
      } else resolve(Buffer.concat(chunks).toString("utf8"));
    });
    req.on("error", reject);
  });
}

/**
 * The secret that signs access tokens. Kept in a file when one is named (the
 * stand-in's data folder), so tokens issued before a restart stay valid like
 * the accounts in the database do; drawn afresh otherwise.
 */
function signingSecret(file) {
  if (!file) return randomBytes(32).toString("hex");
  try {
    const kept = readFileSync(file, "utf8").trim();
    if (/^[0-9a-f]{64}$/.test(kept)) return kept;
  } catch (e) {
    if (e?.code !== "ENOENT") throw e;
  }
  const fresh = randomBytes(32).toString("hex");
  mkdirSync(dirname(file), { recursive: true });
  writeFileSync(file, `${fresh}\n`, { mode: 0o600 });
  return fresh;
}

/**
 * Starts the stand-in on a database that `migrate` has prepared.
 * @param {{ databaseUrl: string, port?: number, publishableKey?: string, settings?: Partial<typeof DEFAULT_SETTINGS>, secretFile?: string,
 *           functions?: Record<string, (call: { userId: string, body: any }) => Promise<{ status: number, body: any }>>,
 *           log?: (line: string) => void }} options
 */
export async function startStandIn(options) {
  const pool = new pg.Pool({ connectionString: options.databaseUrl, max: 12 });
  const secret = signingSecret(options.secretFile);
  const publishableKey = options.publishableKey ?? STAND_IN_PUBLISHABLE_KEY;
  /** @type {any} */
  const settings = structuredClone({ ...DEFAULT_SETTINGS, ...options.settings });
  /** @type {{ to: string, kind: string, code: string, subject: string, text: string, at: string }[]} */
  const outbox = [];
  /** @type {{ userId: string, body: any }[]} */
  const pings = [];
  const procedures = await loadProcedures(pool);
  const log = options.log ?? (() => {});

  async function withRole(claims, role, work) {
    const client = await pool.connect();
    try {
      await client.query("begin");
      await client.query("select set_config('role', $1, true), set_config('request.jwt.claims', $2, true), set_config('timezone', 'UTC', true)", [
        role,
        JSON.stringify(claims ?? { role }),
      ]);
      const out = await work(client);
      await client.query("commit");
      return out;
    } catch (e) {
      await client.query("rollback").catch(() => {});
      throw e;
    } finally {
      client.release();
    }
  }

  const rest = createRest({ withRole, procedures });
  let url = "";
  const auth = createAuth({ pool, secret, get issuer() { return `${url}/auth/v1`; }, settings, outbox });

  const functions = {
    "sync-ping": async ({ userId, body }) => {
      if (body !== null && (typeof body !== "object" || Array.isArray(body))) return { status: 400, body: { error: "body must be an object" } };
      if (body?.except_token !== undefined && typeof body.except_token !== "string") return { status: 400, body: { error: "except_token must be text" } };
      pings.push({ userId, body });
      return { status: 200, body: { ok: true } };
    },
    ...options.functions,
  };

  const roles = new WeakMap();

  /** Role and claims of a table or function request. */
  function caller(req) {
    if (req.headers.apikey !== publishableKey) {
      throw new RestFailure(401, { code: "PGRST301", details: null, hint: "Double check your API key.", message: "Invalid API key" });
    }
    const header = req.headers.authorization ?? "";
    const token = header.startsWith("Bearer ") ? header.slice(7) : "";
    if (!token || token === publishableKey) return { role: "anon", claims: { role: "anon" } };
    try {
      const claims = verifyJwt(token, secret);
      const role = claims.role === "authenticated" ? "authenticated" : "anon";
      roles.set(req, role);
      return { role, claims };
    } catch (e) {
      if (e instanceof JwtError) throw new RestFailure(401, { code: "PGRST301", details: null, hint: null, message: e.message });
      throw e;
    }
  }

  async function route(req) {
    const u = new URL(req.url ?? "/", "http://stand-in");
    const text = req.method === "GET" || req.method === "HEAD" ? "" : await readBody(req);
    let body = null;
    if (text) {
      try {
        body = JSON.parse(text);
      } catch {
        throw new RestFailure(400, { code: "PGRST102", details: null, hint: null, message: "Empty or invalid json" });
      }
    }
    const r = { req, method: req.method ?? "GET", query: u.searchParams, headers: req.headers, body, address: req.socket.remoteAddress ?? "" };
    if (u.pathname.startsWith("/auth/v1/")) {
      if (req.headers.apikey !== publishableKey) throw new AuthFailure(401, "no_authorization", "Invalid API key");
      return auth.handle({ ...r, path: u.pathname.slice("/auth/v1".length) });
    }
    if (u.pathname.startsWith("/rest/v1/")) {
      const who = caller(req);
      return rest.handle({ ...r, ...who, path: u.pathname.slice("/rest/v1".length) });
    }
    if (u.pathname.startsWith("/functions/v1/") && r.method === "POST") {
      const who = caller(req);
      if (who.role !== "authenticated") return { status: 401, body: { code: 401, message: "Invalid JWT" } };
      const fn = functions[u.pathname.slice("/functions/v1/".length)];
      if (!fn) return { status: 404, body: { code: "NOT_FOUND", message: "Requested function was not found" } };
      return fn({ userId: who.claims.sub, body });
    }
    return { status: 404, body: { message: "not found" } };
  }

  const server = createServer((req, res) => {
    const send = (status, payload, headers = {}) => {
      res.writeHead(status, { ...CORS, "x-supabase-api-version": "2024-01-01", ...headers });
      res.end(payload);
    };
    if (req.method === "OPTIONS") return send(204, "");
    if ((req.url ?? "").length > REQUEST_LINE_LIMIT) {
      log(`${req.method} ${req.url.slice(0, 80)}… 414`);
      return send(414, JSON.stringify({ code: "414", details: null, hint: null, message: `request line too long (${req.url.length} characters)` }), {
        "content-type": "application/json; charset=utf-8",
      });
    }
    route(req)
      .then((out) => {
        log(`${req.method} ${req.url} ${out.status}`);
        if (out.status === 204 || (out.body === null && out.raw === undefined)) return send(out.status === 201 ? 201 : 204, "", out.headers);
        const payload = out.raw !== undefined ? out.raw : JSON.stringify(out.body);
        send(out.status, req.method === "HEAD" ? "" : payload, { "content-type": "application/json; charset=utf-8", ...out.headers });
      })
      .catch((e) => {
        let status;
        let payload;
        if (e instanceof AuthFailure) {
          status = e.status;
          payload = { code: e.code, message: e.message, ...e.extra };
        } else if (e instanceof RestFailure) {
          status = e.status;
          payload = e.body;
        } else if (e && typeof e === "object" && typeof e.code === "string" && /^[0-9A-Z]{5}$/.test(e.code)) {
          status = statusOfSqlState(e.code, roles.get(req) !== "authenticated");
          payload = { code: e.code, details: e.detail ?? null, hint: e.hint ?? null, message: e.message };
        } else {
          status = 500;
          payload = { code: "500", details: null, hint: null, message: "internal error" };
          console.error("[stand-in] request failed", req.method, req.url, e);
        }
        log(`${req.method} ${req.url} ${status} ${payload.message}`);
        send(status, JSON.stringify(payload), { "content-type": "application/json; charset=utf-8" });
      });
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(options.port ?? 0, "127.0.0.1", () => resolve(undefined));
  });
  const address = /** @type {import("node:net").AddressInfo} */ (server.address());
  url = `http://127.0.0.1:${address.port}`;

  return {
    url,
    publishableKey,
    outbox,
    pings,
    /** A direct connection pool for tests (superuser: bypasses row-level security). */
    pool,
    /** Changes knobs while running. */
    configure(changes) {
      for (const [k, v] of Object.entries(changes)) settings[k] = k === "rateLimits" ? { ...settings.rateLimits, ...v } : v;
    },
    /** The newest code mailed to an address, of one kind. */
    latestCode(email, kind) {
      for (let i = outbox.length - 1; i >= 0; i--) if (outbox[i].to === email.toLowerCase() && outbox[i].kind === kind) return outbox[i].code;
      return null;
    },
    async close() {
      server.closeAllConnections?.();
      await new Promise((resolve) => server.close(() => resolve(undefined)));
      await pool.end();
    },
  };
}

/** Creates a database on the cluster, cloned from `template` when given. */
export async function createDatabase(adminUrl, name, template = null) {
  const client = new pg.Client({ connectionString: adminUrl });
  await client.connect();
  try {
    const ident = (s) => `"${String(s).replaceAll('"', '""')}"`;
    await client.query(`create database ${ident(name)}${template ? ` template ${ident(template)}` : ""}`);
  } finally {
    await client.end();
  }
  const u = new URL(adminUrl);
  u.pathname = `/${name}`;
  return u.toString();
}

/** Drops a database, closing its remaining connections. */
export async function dropDatabase(adminUrl, name) {
  const client = new pg.Client({ connectionString: adminUrl });
  await client.connect();
  try {
    await client.query(`drop database if exists "${String(name).replaceAll('"', '""')}" with (force)`);
  } finally {
    await client.end();
  }
}
