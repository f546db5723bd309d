// The subset of the hosted authentication service that the program calls:
// password sign-up and sign-in, refresh, one-time codes by e-mail (sign-up
// confirmation, recovery, sign-in code), code verification, the user read
// and password change, and sign-out. Users, sessions and codes live in the
// database's auth schema; mail goes to the outbox.
import { randomBytes, randomInt, randomUUID, scrypt as scryptCb, timingSafeEqual, createHash } from "node:crypto";
import { promisify } from "node:util";
import { signJwt, verifyJwt, JwtError } from "./jwt.mjs";

const scrypt = promisify(scryptCb);

export class AuthFailure extends Error {
  /** @param {number} status @param {string} code @param {string} message @param {Record<string, unknown>} [extra] */
  constructor(status, code, message, extra = {}) {
    super(message);
    this.status = status;
    this.code = code;
    this.extra = extra;
  }
}

const invalidCredentials = () => new AuthFailure(400, "invalid_credentials", "Invalid login credentials");
const badCode = () => new AuthFailure(403, "otp_expired", "Token has expired or is invalid");

async function hashPassword(password) {
  const salt = randomBytes(16);
  const key = await scrypt(password, salt, 32);
  return `scrypt$${salt.toString("base64")}$${Buffer.from(key).toString("base64")}`;
}

async function passwordMatches(password, stored) {
  if (typeof stored !== "string" || !stored.startsWith("scrypt$")) return false;
  const [, salt, key] = stored.split("$");
  const expected = Buffer.from(key, "base64");
  const got = Buffer.from(await scrypt(password, Buffer.from(salt, "base64"), expected.length));
  return timingSafeEqual(got, expected);
}

const hashCode = (code) => createHash("sha256").update(code).digest("hex");

function normEmail(value) {
  return typeof value === "string" ? value.trim().toLowerCase() : "";
}

function userJson(u) {
  const iso = (d) => (d ? new Date(d).toISOString() : null);
  return {
    id: u.id,
    aud: "authenticated",
    role: "authenticated",
    email: u.email,
    email_confirmed_at: iso(u.email_confirmed_at),
    confirmed_at: iso(u.email_confirmed_at),
    phone: "",
    last_sign_in_at: iso(u.last_sign_in_at),
    app_metadata: u.raw_app_meta_data,
    user_metadata: u.raw_user_meta_data,
    identities: [
      {
        identity_id: u.id,
        id: u.id,
        user_id: u.id,
        identity_data: { email: u.email, sub: u.id, email_verified: Boolean(u.email_confirmed_at) },
        provider: "email",
        email: u.email,
        created_at: iso(u.created_at),
        updated_at: iso(u.updated_at),
        last_sign_in_at: iso(u.last_sign_in_at),
      },
    ],
    created_at: iso(u.created_at),
    updated_at: iso(u.updated_at),
    is_anonymous: false,
  };
}

/**
 * @param {{ pool: import("pg").Pool, secret: string, issuer: string, settings: any, outbox: any[] }} ctx
 */
export function createAuth(ctx) {
  const { pool, secret, settings, outbox } = ctx;
  const lastMail = new Map(); // `${kind}:${email}` → ms of the last mail of that kind
  const mailTimes = []; // ms of every mail within the last hour
  const tokenHits = new Map(); // client address → ms of recent token requests

  const one = async (sql, params) => (await pool.query(sql, params)).rows[0] ?? null;

  function checkCaptcha(body) {
    const wanted = settings.captchaToken;
    if (!wanted) return;
    const given = body?.gotrue_meta_security?.captcha_token;
    if (typeof given !== "string" || given === "") throw new AuthFailure(400, "captcha_failed", "captcha protection: request disallowed (no captcha response)");
    if (given !== wanted) throw new AuthFailure(400, "captcha_failed", "captcha protection: request disallowed (invalid-input-response)");
  }

  function checkTokenRate(address) {
    const limit = settings.rateLimits?.tokenRequestsPer5Min;
    if (!limit) return;
    const now = Date.now();
    const hits = (tokenHits.get(address) ?? []).filter((t) => now - t < 300_000);
    if (hits.length >= limit) throw new AuthFailure(429, "over_request_rate_limit", "Request rate limit reached");
    hits.push(now);
    tokenHits.set(address, hits);
  }

  function checkPassword(password) {
    const min = settings.minPasswordLength ?? 6;
    if (typeof password !== "string" || [...password].length < min) {
      throw new AuthFailure(422, "weak_password", `Password should be at least ${min} characters.`, { weak_password: { reasons: ["length"] } });
    }
  }

  function mailAllowed(kind, email) {
    const now = Date.now();
    const interval = settings.rateLimits?.emailIntervalSeconds ?? 0;
    const last = lastMail.get(`${kind}:${email}`);
    if (interval > 0 && last !== undefined && now - last < interval * 1000) {
      const wait = Math.ceil((interval * 1000 - (now - last)) / 1000);
      throw new AuthFailure(429, "over_email_send_rate_limit", `For security purposes, you can only request this after ${wait} seconds.`);
    }
    const perHour = settings.rateLimits?.emailsPerHour ?? 0;
    while (mailTimes.length && now - mailTimes[0] > 3_600_000) mailTimes.shift();
    if (perHour > 0 && mailTimes.length >= perHour) throw new AuthFailure(429, "over_email_send_rate_limit", "email rate limit exceeded");
  }

  async function sendCode(user, kind) {
    mailAllowed(kind, user.email);
    const code = String(randomInt(0, 100_000_000)).padStart(8, "0");
    await pool.query(
      `insert into auth.one_time_codes (user_id, kind, code_hash) values ($1, $2, $3)
       on conflict (user_id, kind) do update set code_hash = excluded.code_hash, created_at = now()`,
      [user.id, kind, hashCode(code)],
    );
    const now = Date.now();
    lastMail.set(`${kind}:${user.email}`, now);
    mailTimes.push(now);
    const subject = { signup: "Confirm your address", recovery: "Reset your password", email: "Your sign-in code" }[kind];
    outbox.push({ to: user.email, kind, code, subject, text: `${subject}: ${code}`, at: new Date(now).toISOString() });
  }

  async function issueSession(user, method, sessionId = null) {
    const sid = sessionId ?? (await one("insert into auth.sessions (user_id) values ($1) returning id", [user.id])).id;
    const refresh = randomBytes(24).toString("base64url");
    await pool.query("insert into auth.refresh_tokens (token, session_id) values ($1, $2)", [refresh, sid]);
    const fresh = await one("update auth.users set last_sign_in_at = now() where id = $1 returning *", [user.id]);
    const now = Math.floor(Date.now() / 1000);
    const lifetime = settings.accessTokenSeconds ?? 3600;
    const claims = {
      aud: "authenticated",
      exp: now + lifetime,
      iat: now,
      iss: ctx.issuer,
      sub: fresh.id,
      email: fresh.email,
      phone: "",
      app_metadata: fresh.raw_app_meta_data,
      user_metadata: fresh.raw_user_meta_data,
      role: "authenticated",
      aal: "aal1",
      amr: [{ method, timestamp: now }],
      session_id: sid,
      is_anonymous: false,
    };
    return {
      access_token: signJwt(claims, secret),
      token_type: "bearer",
      expires_in: lifetime,
      expires_at: now + lifetime,
      refresh_token: refresh,
      user: userJson(fresh),
    };
  }

  /** The user and session of a bearer token whose session still exists. */
  async function bearerUser(req) {
    const header = req.headers.authorization ?? "";
    const token = header.startsWith("Bearer ") ? header.slice(7) : "";
    let claims;
    try {
      claims = verifyJwt(token, secret);
    } catch (e) {
      if (e instanceof JwtError) throw new AuthFailure(403, "bad_jwt", `invalid JWT: unable to parse or verify signature, ${e.message}`);
      throw e;
    }
    const session = await one("select * from auth.sessions where id = $1", [claims.session_id]);
    if (!session) throw new AuthFailure(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    const user = await one("select * from auth.users where id = $1", [claims.sub]);
    if (!user) throw new AuthFailure(403, "user_not_found", "User from sub claim in JWT does not exist");
    return { user, sessionId: session.id };
  }

  const byEmail = (email) => one("select * from auth.users where email = $1", [email]);

  const routes = {
    async "POST /signup"({ body }) {
      checkCaptcha(body);
      const email = normEmail(body?.email);
      if (!/^[^\s@]+@[^\s@]+$/.test(email)) throw new AuthFailure(400, "validation_failed", "Unable to validate email address: invalid format");
      checkPassword(body?.password);
      const existing = await byEmail(email);
      if (existing?.email_confirmed_at) {
        if (settings.autoConfirm) throw new AuthFailure(422, "user_already_exists", "User already registered");
        // Confirmations on: answer as for a new address, so the reply does not tell who has an account.
        return { status: 200, body: { ...userJson({ ...existing, id: randomUUID(), email_confirmed_at: null }), identities: [] } };
      }
      const hash = await hashPassword(body.password);
      const user = existing
        ? await one("update auth.users set encrypted_password = $2, updated_at = now() where id = $1 returning *", [existing.id, hash])
        : await one(
            "insert into auth.users (email, encrypted_password, raw_user_meta_data, email_confirmed_at) values ($1, $2, $3, $4) returning *",
            [email, hash, JSON.stringify(body?.data ?? {}), settings.autoConfirm ? new Date() : null],
          );
      if (settings.autoConfirm) return { status: 200, body: await issueSession(user, "password") };
      await sendCode(user, "signup");
      return { status: 200, body: userJson(user) };
    },

    async "POST /token"({ body, query, address }) {
      const grant = query.get("grant_type");
      checkTokenRate(address);
      if (grant === "password") {
        checkCaptcha(body);
        const user = await byEmail(normEmail(body?.email));
        if (!user || typeof body?.password !== "string" || !(await passwordMatches(body.password, user.encrypted_password))) throw invalidCredentials();
        if (!user.email_confirmed_at) throw new AuthFailure(400, "email_not_confirmed", "Email not confirmed");
        return { status: 200, body: await issueSession(user, "password") };
      }
      if (grant === "refresh_token") {
        const token = typeof body?.refresh_token === "string" ? body.refresh_token : "";
        const client = await pool.connect();
        try {
          await client.query("begin");
          const row = (await client.query("select * from auth.refresh_tokens where token = $1 for update", [token])).rows[0];
          if (!row) throw new AuthFailure(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
          if (row.revoked) throw new AuthFailure(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
          await client.query("update auth.refresh_tokens set revoked = true where token = $1", [token]);
          await client.query("commit");
        } catch (e) {
          await client.query("rollback");
          throw e;
        } finally {
          client.release();
        }
        const session = await one("select s.id as sid, u.* from auth.refresh_tokens r join auth.sessions s on s.id = r.session_id join auth.users u on u.id = s.user_id where r.token = $1", [token]);
        if (!session) throw new AuthFailure(400, "session_not_found", "Invalid Refresh Token: Session Expired");
        return { status: 200, body: await issueSession(session, "token_refresh", session.sid) };
      }
      throw new AuthFailure(400, "validation_failed", "unsupported_grant_type");
    },

    async "POST /otp"({ body }) {
      checkCaptcha(body);
      const email = normEmail(body?.email);
      const user = await byEmail(email);
      if (!user) {
        if (body?.create_user === false) throw new AuthFailure(422, "otp_disabled", "Signups not allowed for otp");
        throw new AuthFailure(422, "signup_disabled", "Signups not allowed for this instance");
      }
      await sendCode(user, "email");
      return { status: 200, body: {} };
    },

    async "POST /recover"({ body }) {
      checkCaptcha(body);
      const user = await byEmail(normEmail(body?.email));
      // An unknown address gets the same answer, so the reply does not tell who has an account.
      if (user) await sendCode(user, "recovery");
      return { status: 200, body: {} };
    },

    async "POST /verify"({ body, address }) {
      checkTokenRate(address);
      const type = body?.type;
      const kinds = { recovery: ["recovery"], email: ["email", "signup"], signup: ["signup"], magiclink: ["email"] }[type];
      if (!kinds) throw new AuthFailure(400, "validation_failed", "Verify requires a verification type");
      const user = await byEmail(normEmail(body?.email));
      const token = typeof body?.token === "string" ? body.token.replace(/\s+/g, "") : "";
      if (!user || !token) throw badCode();
      const lifetime = settings.codeLifetimeSeconds ?? 3600;
      const used = await one(
        `delete from auth.one_time_codes where user_id = $1 and kind = any($2) and code_hash = $3
           and created_at > now() - make_interval(secs => $4) returning kind`,
        [user.id, kinds, hashCode(token), lifetime],
      );
      if (!used) throw badCode();
      const confirmed = user.email_confirmed_at
        ? user
        : await one("update auth.users set email_confirmed_at = now(), updated_at = now() where id = $1 returning *", [user.id]);
      return { status: 200, body: await issueSession(confirmed, used.kind === "recovery" ? "recovery" : "otp") };
    },

    async "GET /user"({ req }) {
      const { user } = await bearerUser(req);
      return { status: 200, body: userJson(user) };
    },

    async "PUT /user"({ req, body }) {
      const { user } = await bearerUser(req);
      if (body?.password !== undefined) {
        checkPassword(body.password);
        if (await passwordMatches(body.password, user.encrypted_password)) {
          throw new AuthFailure(422, "same_password", "New password should be different from the old password.");
        }
        const hash = await hashPassword(body.password);
        const changed = await one("update auth.users set encrypted_password = $2, updated_at = now() where id = $1 returning *", [user.id, hash]);
        return { status: 200, body: userJson(changed) };
      }
      return { status: 200, body: userJson(user) };
    },

    async "POST /logout"({ req, query }) {
      const { user, sessionId } = await bearerUser(req);
      const scope = query.get("scope") ?? "global";
      if (scope === "local") await pool.query("delete from auth.sessions where id = $1", [sessionId]);
      else if (scope === "others") await pool.query("delete from auth.sessions where user_id = $1 and id <> $2", [user.id, sessionId]);
      else await pool.query("delete from auth.sessions where user_id = $1", [user.id]);
      return { status: 204, body: null };
    },
  };

  return {
    /** @param {{ req: import("node:http").IncomingMessage, method: string, path: string, query: URLSearchParams, body: any, address: string }} r */
    async handle(r) {
      const route = routes[`${r.method} ${r.path}`];
      if (!route) throw new AuthFailure(404, "not_found", "Not found");
      return route(r);
    },
  };
}
