// The account flows of the app (auth store, identity proofs) against the
// stand-in, over real HTTP with the real client library.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";

import { provideCaptcha, CaptchaError } from "@/auth/captcha";
import { getSupabase, setBackendTarget } from "@/auth/client";
import { sendReauthCode, verifyIdentity, verifyPassword, WrongCodeError, WrongPasswordError } from "@/auth/identity";
import { PasswordResetError } from "@/auth/rules";
import { createSessionStorage, databaseSessionRows, type SessionStorage } from "@/auth/session-storage";
import { restoreIfConfigured, subscribeAuth, useAuthStore } from "@/auth/store";
import { openHarness, type StoreHarness } from "../support/store-harness";

import { freePort } from "../../../../backend/stand-in/cluster.mjs";
import { startTestStandIn, type StandInHandle } from "../support/stand-in";

let standIn: StandInHandle;
let db: StoreHarness;

// The desktop's session storage on the real encrypted database.
const desktopStorage: SessionStorage = createSessionStorage({
  isDesktop: () => true,
  rows: databaseSessionRows,
  local: { get: () => null, set: () => {}, remove: () => {} },
});

/** The sessions stored in the database, as the client wrote them. */
async function storedSessions(): Promise<string[]> {
  const rows = await db.query("select value from sync_state where key like 'auth:%'");
  return rows.map((r) => String(r[0]));
}

/** A fresh page: a new main client over what the database holds, and an empty store. */
function restartPage() {
  setBackendTarget({ url: standIn.url, key: standIn.publishableKey, storage: desktopStorage });
  useAuthStore.setState({ user: null, status: "unknown", googleError: null });
}

let counter = 0;
const address = () => `person${counter++}@example.test`;

async function account(password = "first-password") {
  const email = address();
  await useAuthStore.getState().signUp(email, password);
  const user = useAuthStore.getState().user!;
  await useAuthStore.getState().signOut();
  return { email, password, user };
}

beforeAll(async () => {
  standIn = await startTestStandIn();
  db = await openHarness();
});

beforeEach(async () => {
  standIn.configure({ autoConfirm: true, accessTokenSeconds: 3600, captchaToken: null, rateLimits: { emailIntervalSeconds: 0 } });
  await db.execute("delete from sync_state");
  restartPage();
});

afterEach(async () => {
  await useAuthStore.getState().cancelPasswordReset();
  setBackendTarget(null);
});

afterAll(async () => {
  await standIn?.stop();
  await db?.close();
});

describe("sign-up and sign-in", () => {
  it("signs up straight in when confirmations are off", async () => {
    const email = address();
    expect(await useAuthStore.getState().signUp(` ${email} `, "secret-1")).toEqual({ needsConfirmation: false });
    expect(useAuthStore.getState()).toMatchObject({ status: "signed-in", user: { email } });
    expect(useAuthStore.getState().user?.passwordless).toBeUndefined();
    expect(await storedSessions()).toHaveLength(1);
  });

  it("asks for confirmation when confirmations are on; the mailed code confirms and sign-in then works", async () => {
    standIn.configure({ autoConfirm: false });
    const email = address();
    expect(await useAuthStore.getState().signUp(email, "secret-1")).toEqual({ needsConfirmation: true });
    expect(useAuthStore.getState()).toMatchObject({ status: "signed-out", user: null });
    await expect(useAuthStore.getState().signIn(email, "secret-1")).rejects.toThrow("Email not confirmed");

    const code = standIn.latestCode(email, "signup")!;
    const { error } = await getSupabase().auth.verifyOtp({ email, token: code, type: "email" });
    expect(error).toBeNull();
    await useAuthStore.getState().signOut();
    await useAuthStore.getState().signIn(email, "secret-1");
    expect(useAuthStore.getState().status).toBe("signed-in");
  });

  it("passes a wrong password's message through and leaves the store signed out", async () => {
    const { email } = await account();
    await expect(useAuthStore.getState().signIn(email, "not-the-password")).rejects.toThrow("Invalid login credentials");
    expect(useAuthStore.getState()).toMatchObject({ status: "signed-out", user: null });
  });

  it("sends the captcha token when the backend requires one, and a failed captcha sends nothing", async () => {
    standIn.configure({ captchaToken: "test-captcha-token" });
    const { email, password } = await (async () => {
      const remove = provideCaptcha(() => Promise.resolve("test-captcha-token"));
      try {
        return await account();
      } finally {
        remove();
      }
    })();
    // No widget shown: the request goes without a token and the backend refuses it.
    await expect(useAuthStore.getState().signIn(email, password)).rejects.toThrow(/captcha/);
    const before = standIn.requests.length;
    const remove = provideCaptcha(() => Promise.reject(new CaptchaError()));
    try {
      await expect(useAuthStore.getState().signIn(email, password)).rejects.toBeInstanceOf(CaptchaError);
    } finally {
      remove();
    }
    expect(standIn.requests.length).toBe(before);
  });
});

describe("password reset by e-mailed code", () => {
  it("rejects a weak password, then takes a strong one with the same code without verifying it again", async () => {
    const { email } = await account();
    await useAuthStore.getState().requestPasswordReset(email);
    const code = standIn.latestCode(email, "recovery")!;
    expect(code).toMatch(/^\d{8}$/);

    const weak = await useAuthStore
      .getState()
      .resetPassword(email, code, "abc")
      .catch((e: unknown) => e);
    expect(weak).toBeInstanceOf(PasswordResetError);
    expect(weak).toMatchObject({ kind: "weak-password" });

    const verifies = () => standIn.requests.filter((l) => l.startsWith("POST /auth/v1/verify")).length;
    const before = verifies();
    await useAuthStore.getState().resetPassword(email, code, "a-much-better-password");
    expect(verifies()).toBe(before);
    expect(useAuthStore.getState()).toMatchObject({ status: "signed-in", user: { email } });
    await useAuthStore.getState().signOut();
    await useAuthStore.getState().signIn(email, "a-much-better-password");
  });

  it("reports a wrong code as invalid-code and a repeated request as rate-limited with its wait", async () => {
    const { email } = await account();
    standIn.configure({ rateLimits: { emailIntervalSeconds: 60 } });
    await useAuthStore.getState().requestPasswordReset(email);
    const limited = await useAuthStore
      .getState()
      .requestPasswordReset(email)
      .catch((e: unknown) => e);
    expect(limited).toMatchObject({ name: "PasswordResetError", kind: "rate-limited" });
    expect((limited as PasswordResetError).retryAfterSeconds).toBeGreaterThan(55);

    const wrong = await useAuthStore
      .getState()
      .resetPassword(email, "00000000", "another-password")
      .catch((e: unknown) => e);
    expect(wrong).toMatchObject({ name: "PasswordResetError", kind: "invalid-code" });
  });

  it("an unknown address is answered like a known one and mails nothing", async () => {
    const before = standIn.outbox.length;
    await useAuthStore.getState().requestPasswordReset("nobody@example.test");
    expect(standIn.outbox.length).toBe(before);
  });
});

describe("session", () => {
  it("survives a restart and refreshes with a 20-second token lifetime", async () => {
    standIn.configure({ accessTokenSeconds: 20 });
    const email = address();
    await useAuthStore.getState().signUp(email, "secret-1");
    const firstToken = JSON.parse((await storedSessions())[0]).access_token as string;

    restartPage();
    await restoreIfConfigured();
    expect(useAuthStore.getState()).toMatchObject({ status: "signed-in", user: { email } });
    // Less than the refresh margin is left, so the session read refreshed it.
    const { data } = await getSupabase().auth.getSession();
    expect(data.session?.access_token).not.toBe(firstToken);
    const stored = JSON.parse((await storedSessions())[0]);
    expect(stored.access_token).toBe(data.session?.access_token);
    // The refreshed token is accepted by the database front.
    expect((await getSupabase().rpc("random_server_key").single()).error).toBeNull();
  });

  it("publishes session changes, and a lost session forgets the user", async () => {
    const { email, password } = await account();
    const stop = subscribeAuth();
    try {
      expect(subscribeAuth()).toBe(stop);
      await getSupabase().auth.signInWithPassword({ email, password });
      await expect.poll(() => useAuthStore.getState().status).toBe("signed-in");
      await getSupabase().auth.signOut({ scope: "local" });
      await expect.poll(() => useAuthStore.getState().user).toBeNull();
    } finally {
      stop();
    }
  });

  it("signs out locally even when the backend cannot be reached, and then reports the failure", async () => {
    const { email, password } = await account();
    await useAuthStore.getState().signIn(email, password);
    await db.execute("insert into sync_state (key, value) values ('dek', 'AAAA'), ('generation', '1')");
    const session = (await storedSessions())[0];
    // The same stored session, but the backend is out of reach: the sign-out request fails.
    setBackendTarget({ url: `http://127.0.0.1:${await freePort()}`, key: standIn.publishableKey, storage: desktopStorage });
    // The client finds its session under the key it derives from the address.
    const key = (getSupabase().auth as unknown as { storageKey: string }).storageKey;
    await db.execute("delete from sync_state where key like 'auth:%'");
    await db.execute("insert into sync_state (key, value) values (?, ?)", [`auth:${key}`, session]);
    await expect(useAuthStore.getState().signOut()).rejects.toThrow();
    expect(await storedSessions()).toEqual([]);
    expect(await db.query("select key from sync_state where key in ('dek', 'generation')")).toEqual([]);
    expect(useAuthStore.getState()).toMatchObject({ status: "signed-out", user: null });
  });
});

describe("identity proofs", () => {
  it("proves a password on a throw-away client without touching the signed-in session", async () => {
    const { email, password, user } = await account();
    await useAuthStore.getState().signIn(email, password);
    const session = await storedSessions();

    await expect(verifyPassword(user, "wrong-password")).rejects.toBeInstanceOf(WrongPasswordError);
    const seen = await verifyPassword(user, password, async (client) => (await client.auth.getUser()).data.user?.id);
    expect(seen).toBe(user.id);
    expect(await storedSessions()).toEqual(session);

    // Another account's credentials prove another id: refused before onVerified runs.
    const other = await (async () => {
      const o = await account("other-password");
      await useAuthStore.getState().signIn(email, password);
      return o;
    })();
    let ran = false;
    await expect(
      verifyPassword({ id: user.id, email: other.email }, other.password, async () => {
        ran = true;
      }),
    ).rejects.toThrow("the password proved a different account");
    expect(ran).toBe(false);
  });

  it("proves a mailed code, refuses a wrong one, and never creates an account for an unknown address", async () => {
    const { email, password, user } = await account();
    await sendReauthCode(email);
    const code = standIn.latestCode(email, "email")!;
    await expect(verifyIdentity(user, { code: "12345678" }, async () => "no")).rejects.toBeInstanceOf(WrongCodeError);
    expect(await verifyIdentity(user, { code: ` ${code.slice(0, 4)} ${code.slice(4)} ` }, async () => "yes")).toBe("yes");

    await expect(sendReauthCode("stranger@example.test")).rejects.toBeInstanceOf(PasswordResetError);
    const { rows } = await standIn.pool.query("select count(*)::int as n from auth.users where email = 'stranger@example.test'");
    expect(rows[0].n).toBe(0);

    // The proof's client may delete the account.
    await verifyIdentity(user, { password }, async (client) => {
      const { error } = await client.rpc("delete_my_account");
      expect(error).toBeNull();
    });
    await expect(useAuthStore.getState().signIn(email, password)).rejects.toThrow("Invalid login credentials");
  });
});
