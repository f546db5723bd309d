/**
 * The account screens in the real program on its encrypted database, with
 * the hosted backend played by the local stand-in (PostgreSQL + the auth and
 * table API) and the captcha by a local page that speaks the captcha page's
 * message protocol. Only a test build may talk to loopback origins, so this
 * suite runs the build that scripts/build-account-test.sh makes beside the
 * ordinary one. One program profile signs up, makes each first-sync choice,
 * resets its password and turns extra privacy on; a second profile unlocks
 * with the passphrase and deletes the account; both restart on the way.
 * Screenshots go to test-output/desktop/account.
 */
import "../support/node-websocket";

import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import type { Server } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { startCluster } from "../../../../backend/stand-in/cluster.mjs";
import { createDatabase, migrate, startStandIn, type StandIn } from "../../../../backend/stand-in/server.mjs";
import { CAPTCHA_TOKEN as CAPTCHA, startAccountFront, type FrontFaults } from "../support/account-front";
import { loadSeedIntoProgram } from "../support/seed";
import { createAccount, insertRow, openDevice, type Account } from "../support/sync-device";
import { buildDir, startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const accountBinary = path.join(`${buildDir}-account`, "src/lib/morvanith");
const PORT = Number(process.env.MORVANITH_ACCOUNT_TEST_PORT ?? 47814);
const outDir = fileURLToPath(new URL("../../test-output/desktop/account/", import.meta.url));
const homeA = mkdtempSync(path.join(tmpdir(), "morvanith-account-a-"));
const homeB = mkdtempSync(path.join(tmpdir(), "morvanith-account-b-"));
const dataDirOf = (home: string) => path.join(home, "com.hestrovale.morvanith", "morvanith");

let cluster: { url(db?: string): string; stop(): void };
let standIn: StandIn;
/** Every request line the stand-in answered. */
const requests: string[] = [];
let front: Server;
const faults: FrontFaults = { auth: null, rest: null };
let app: ProgramSession;
let remoteA1: Account;
let remoteA2: Account;
let seededTasks = 0;
const PASSPHRASE = "orchard lantern 42";
const NEW_PASSWORD = "brand new pass 9";

/** An account made beside the program, whose cloud copy holds one goal. */
async function accountWithGoal(goalId: string, title: string): Promise<Account> {
  const account = await createAccount(standIn);
  const device = await openDevice(goalId, standIn, account);
  try {
    // A first cycle on the empty device makes it the account's, so the goal needs no first-sync choice.
    await device.engine.syncNow();
    await insertRow(device, "goals", goalId, { title });
    await device.engine.syncNow();
    expect(device.engine.useSyncStore.getState().status).toBe("idle");
  } finally {
    await device.close();
  }
  return account;
}

async function start(home: string) {
  app = await startProgram({ xdgDataHome: home, binary: accountBinary });
  await passWelcome(app);
  await app.waitFor(`return !!window.__MORVANITH_AUTOMATION__ && !document.getElementById("boot")`, [], 30_000);
  await app.waitFor(`return window.__MORVANITH_AUTOMATION__.summary().then((s) => s.ready)`, [], 30_000);
  await app.setWindowRect({ width: 1100, height: 720 });
}

async function restart(home: string) {
  await app.close();
  await start(home);
}

/** Waits until the element is there and enabled, then presses it through WebDriver's hit-tested element click. */
async function click(selector: string) {
  await app.waitFor(`const el = document.querySelector(arguments[0]); return !!el && !el.disabled;`, [selector], 15_000);
  await app.click(selector);
}

/** Presses the button (or link) that reads `text`, inside `scope` when given. */
async function clickText(text: string, scope = "body") {
  const find = `const root = document.querySelector(arguments[1]); if (!root) return null;
     return [...root.querySelectorAll("button, a, [role=button], [role=switch]")].find((e) => !e.disabled && (e.textContent.trim() === arguments[0] || e.getAttribute("aria-label") === arguments[0])) ?? null;`;
  await app.waitFor(`return !!(() => { ${find} })()`, [text, scope], 15_000);
  await app.clickFound(find, [text, scope]);
}

/** Presses the element with the mouse, at its centre, as a person does. */
async function press(selector: string) {
  const at = await app.waitFor<{ x: number; y: number }>(
    `const el = document.querySelector(arguments[0]); if (!el || el.disabled) return null;
     el.scrollIntoView({ block: "center" }); const r = el.getBoundingClientRect();
     return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) };`,
    [selector],
    15_000,
  );
  await app.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x: at.x, y: at.y, origin: "viewport" },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

const waitText = (text: string, timeout = 20_000) => app.waitFor(`return document.body.innerText.includes(arguments[0])`, [text], timeout);
const gone = (selector: string, timeout = 20_000) => app.waitFor(`return !document.querySelector(arguments[0])`, [selector], timeout);

/** Replaces a field's text by typing, as the user would. */
async function fill(selector: string, text: string) {
  await app.waitFor(`const el = document.querySelector(arguments[0]); if (!el) return false; el.focus(); el.select?.(); return document.activeElement === el;`, [selector], 15_000);
  const actions: unknown[] = [
    { type: "keyDown", value: "\uE009" },
    { type: "keyDown", value: "a" },
    { type: "keyUp", value: "a" },
    { type: "keyUp", value: "\uE009" },
  ];
  actions.push({ type: "keyDown", value: "\uE003" }, { type: "keyUp", value: "\uE003" });
  for (const ch of text) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
  await app.performActions([{ type: "key", id: "keyboard", actions }]);
}

async function setTheme(theme: "light" | "dark") {
  await app.executeAsync(`const [t, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(t).then(done);`, [theme]);
  await app.waitFor(`return getComputedStyle(document.body).colorScheme !== undefined`, [], 2_000).catch(() => undefined);
  await new Promise((r) => setTimeout(r, 250));
}

/** Settles animations, then writes the window to a PNG under the test output. */
async function shot(name: string) {
  await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running" || a.effect?.getTiming().iterations === Infinity)`, [], 3_000).catch(() => undefined);
  await new Promise((r) => setTimeout(r, 200));
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

async function shotBoth(name: string) {
  await setTheme("light");
  await shot(`${name}-light`);
  await setTheme("dark");
  await shot(`${name}-dark`);
}

async function query<T = unknown[][]>(sql: string): Promise<T> {
  const r = (await app.invoke("db_query", { sql, params: [] })) as { ok: boolean; value: T };
  return r.value;
}

/** Polls `check` until it holds: a sync cycle runs on its own after the choice. */
async function until(check: () => Promise<boolean>, timeoutMs = 30_000) {
  for (const end = Date.now() + timeoutMs; Date.now() < end;) {
    if (await check()) return;
    await new Promise((r) => setTimeout(r, 250));
  }
  throw new Error("timed out waiting for the data to settle");
}

const localCount = async (table: string, where = "deleted_at IS NULL") => Number(((await query(`SELECT count(*) FROM ${table} WHERE ${where}`)) as number[][])[0][0]);

async function serverCounts(userId: string): Promise<Record<string, number>> {
  const { rows } = await standIn.pool.query(
    "select table_name, count(*)::int as n from sync_rows where user_id = $1 and deleted_at is null and table_name in ('tasks', 'goals') group by table_name",
    [userId],
  );
  return Object.fromEntries(rows.map((r: { table_name: string; n: number }) => [r.table_name, r.n]));
}

async function openSettings() {
  await click('[data-nav-href="/settings"]');
  await app.waitFor(`return location.pathname === "/settings" && !!document.querySelector("[data-settings-screen]")`, [], 10_000);
}

/** The account screen, reached from the settings as a signed-out user would. */
async function openAccount() {
  await openSettings();
  await clickText("Go to account");
  await app.waitFor(`return location.pathname === "/account" && !!document.querySelector("[data-account-page=account]")`, [], 10_000);
}

const syncStatus = () => app.executeSync<string | null>(`return document.querySelector("[data-sync-section]")?.getAttribute("data-sync-section") ?? null`);

async function signIn(email: string, password: string) {
  await click('[data-auth-mode="signin"]');
  await fill("#auth-email", email);
  await fill("#auth-password", password);
  await click("[data-primary-action]");
  await app.waitFor(`return !!document.querySelector("[data-account-email]")`, [], 30_000);
}

async function signOut() {
  await click('[data-account-action="sign-out"]');
  // Sign-out sends what is dirty first; should anything stay behind, it asks.
  const asked = await app.waitFor<string>(`return document.getElementById("auth-email") ? "out" : document.querySelector("[data-sign-out-anyway]") ? "asked" : null`, [], 30_000);
  if (asked === "asked") await press("[data-sign-out-anyway]");
  await app.waitFor(`return !!document.getElementById("auth-email")`, [], 20_000);
}

/** Waits for the first-sync choice, checks its summary, makes the choice and waits for the sync that follows. */
async function choose(choice: "merge" | "upload" | "discard", summary: RegExp, screenshot?: string) {
  await app.waitFor(`return !!document.querySelector("[data-adopt-dialog]")`, [], 30_000);
  await app.waitFor(
    `return !document.querySelector("[data-adopt-summary]").textContent.includes("unknown") && !document.querySelector("[data-adopt-summary]").textContent.includes("...")`,
    [],
    15_000,
  );
  expect(await app.executeSync<string>(`return document.querySelector("[data-adopt-summary]").textContent`)).toMatch(summary);
  if (screenshot) await shotBoth(screenshot);
  await click(`[data-adopt-choice="${choice}"]`);
  if (choice === "discard") {
    await waitText("This permanently deletes");
    if (screenshot) await shotBoth(`${screenshot}-erase-warning`);
    await click("[data-adopt-erase]");
  }
  await gone("[data-adopt-dialog]", 30_000);
}

beforeAll(async () => {
  cluster = await startCluster();
  const databaseUrl = await createDatabase(cluster.url(), "account_screens");
  await migrate(databaseUrl);
  standIn = await startStandIn({ databaseUrl, log: (line) => requests.push(line) });
  remoteA1 = await accountWithGoal("remote-goal-a1", "Goal from the account A1");
  remoteA2 = await accountWithGoal("remote-goal-a2", "Goal from the account A2");
  // From here on every sign-in, sign-up and code request must carry the captcha page's token.
  standIn.configure({ captchaToken: CAPTCHA });
  front = await startAccountFront(standIn.url, PORT, faults);
  await start(homeA);
  await loadSeedIntoProgram(app, dataDirOf(homeA), { name: "Alex" });
  seededTasks = await localCount("tasks");
}, 180_000);

afterAll(async () => {
  await app?.close().catch(() => undefined);
  await new Promise((r) => front?.close(() => r(undefined)) ?? r(undefined));
  await standIn?.close().catch(() => undefined);
  cluster?.stop();
  rmSync(homeA, { recursive: true, force: true, maxRetries: 10 });
  rmSync(homeB, { recursive: true, force: true, maxRetries: 10 });
});

describe("the account screens", () => {
  it("show the forms, check them in order and sign up with confirmation on and off", async () => {
    expect(seededTasks).toBeGreaterThan(3);
    await openSettings();
    await shotBoth("settings-sync-signed-out");
    await openAccount();
    // The captcha loads once the form is in use, not before.
    expect(await app.executeSync(`return !!document.querySelector("iframe[title=Turnstile]")`)).toBe(false);
    await app.click("#auth-email");
    await app.waitFor(`return !!document.querySelector("iframe[title=Turnstile]")`, [], 10_000);
    await shotBoth("sign-in");

    // Sign-in checks only the password's length, and asks nothing of the backend.
    const before = requests.length;
    await fill("#auth-email", "no-shape-check");
    await fill("#auth-password", "12345");
    await click("[data-primary-action]");
    await waitText("Password needs at least 6 characters");
    expect(requests.length).toBe(before);

    // A failing service is told in the program's words, not as its unreadable body.
    faults.auth = 503;
    await fill("#auth-email", "someone@example.test");
    await fill("#auth-password", "secret-pass-1");
    await press("[data-primary-action]");
    await waitText("The account service is not available right now. Try again in a few minutes.");
    expect(await app.executeSync(`return document.body.innerText.includes("{}")`)).toBe(false);
    await shotBoth("sign-in-service-unavailable");
    faults.auth = null;
    await fill("#auth-email", "no-shape-check");

    await click('[data-auth-mode="signup"]');
    // Switching keeps the fields and clears the message.
    expect(await app.executeSync(`return document.getElementById("auth-email").value`)).toBe("no-shape-check");
    expect(await app.executeSync(`return document.body.innerText.includes("Password needs at least 6 characters")`)).toBe(false);
    await click("[data-primary-action]");
    await waitText("Check the email address, it looks mistyped");
    await fill("#auth-email", "confirm-me@example.test");
    await fill("#auth-password", "secret-pass-1");
    await fill("#auth-confirm", "secret-pass-2");
    await click("[data-primary-action]");
    await waitText("Passwords do not match");
    await shotBoth("sign-up-error");

    standIn.configure({ autoConfirm: false });
    await fill("#auth-confirm", "secret-pass-1");
    await click("[data-primary-action]");
    await waitText("Check your email to confirm the account before signing in", 30_000);
    expect(standIn.latestCode("confirm-me@example.test", "signup")).toMatch(/^\d+$/);
    expect(await app.executeSync(`return !!document.querySelector("[data-account-email]")`)).toBe(false);
    await shotBoth("sign-up-check-email");

    standIn.configure({ autoConfirm: true });
    await fill("#auth-email", "device-first@example.test");
    await click("[data-primary-action]");
    await app.waitFor(`return !!document.querySelector("[data-account-email]")`, [], 30_000);
  }, 180_000);

  it("uploads this device's data to a new account", async () => {
    const user = (await standIn.pool.query("select id from auth.users where email = $1", ["device-first@example.test"])).rows[0].id as string;
    await choose("upload", /^On this device: \d+ goals?, .*\d+ tasks.*\. In this account: 0 items\.$/, "adopt");
    // The rows are marked clean on this device once the server has taken them, a moment after.
    const clean = () => localCount("tasks", `deleted_at IS NULL AND user_id = '${user}' AND dirty = 0`);
    await until(async () => (await serverCounts(user)).tasks === seededTasks && (await clean()) === seededTasks);
    expect(await clean()).toBe(seededTasks);
    await shotBoth("account-signed-in");
  }, 120_000);

  it("names a task too large to sync and syncs the rest", async () => {
    const [[id, title]] = await query<string[][]>("SELECT id, title FROM tasks WHERE deleted_at IS NULL ORDER BY id LIMIT 1");
    // Notes beyond what the field takes, as an older version or an import could leave them.
    await app.invoke("db_execute", { sql: "UPDATE tasks SET notes = printf('%.*c', 1100000, 'x'), dirty = 1 WHERE id = ?", params: [id] });
    await press('[data-account-action="sync-now"]');
    await app.waitFor(`return document.querySelector("[data-sync-set-aside]")?.innerText`, [], 30_000);
    expect(await app.executeSync<string>(`return document.querySelector("[data-sync-set-aside]").innerText`)).toBe(`“${title}” is too large to sync`);
    await shotBoth("sync-set-aside");
    await app.invoke("db_execute", { sql: "UPDATE tasks SET notes = NULL, dirty = 1 WHERE id = ?", params: [id] });
    await press('[data-account-action="sync-now"]');
    await gone("[data-sync-set-aside]", 30_000);
    await until(async () => (await localCount("tasks", "dirty = 1")) === 0);
  }, 120_000);

  it("asks before signing out with changes the cloud has not got, and signs out once they are sent", async () => {
    await app.invoke("db_execute", { sql: "UPDATE tasks SET dirty = 1 WHERE id = (SELECT id FROM tasks WHERE deleted_at IS NULL LIMIT 1)", params: [] });
    faults.rest = 503;
    try {
      await press('[data-account-action="sign-out"]');
      await app.waitFor(`return !!document.querySelector("[data-sign-out-unsynced]")`, [], 30_000);
      expect(await app.executeSync<string>(`return document.querySelector("[data-sign-out-unsynced]").innerText`)).toMatch(/Changes not yet in the cloud: [1-9]\d*\./);
      await shotBoth("sign-out-unsynced");
      await press("[data-stay-signed-in]");
      await gone("[data-sign-out-unsynced]");
      expect(await app.executeSync(`return !!document.querySelector("[data-account-email]")`)).toBe(true);
    } finally {
      faults.rest = null;
    }
    // With the service back, sign-out sends the change and asks nothing.
    await press('[data-account-action="sign-out"]');
    await app.waitFor(`return !!document.getElementById("auth-email")`, [], 30_000);
    expect(await localCount("tasks", "dirty = 1")).toBe(0);
    await signIn("device-first@example.test", "secret-pass-1");
  }, 120_000);

  it("merges this device's data with another account's", async () => {
    await signOut();
    await signIn(remoteA1.email, remoteA1.password);
    await choose("merge", /In this account: 1 item\.$/);
    await until(async () => (await localCount("goals", "id = 'remote-goal-a1'")) === 1 && (await serverCounts(remoteA1.id)).tasks === seededTasks);
    expect(await localCount("tasks")).toBe(seededTasks);
    const server = await serverCounts(remoteA1.id);
    expect(server.tasks).toBe(seededTasks);
    expect(server.goals).toBeGreaterThan(1);
  }, 120_000);

  it("discards this device's data for a third account's", async () => {
    await signOut();
    await signIn(remoteA2.email, remoteA2.password);
    await choose("discard", /In this account: 1 item\.$/, "adopt-discard");
    await until(async () => (await localCount("goals", "id = 'remote-goal-a2'")) === 1);
    expect(await localCount("tasks")).toBe(0);
    expect(await query(`SELECT title FROM goals WHERE deleted_at IS NULL`)).toEqual([["Goal from the account A2"]]);
    expect(await serverCounts(remoteA2.id)).toEqual({ goals: 1 });
  }, 120_000);

  it("resets the password with the e-mailed code, and stays signed in across a restart", async () => {
    await signOut();
    await clickText("Forgot password?");
    await fill("#reset-email", remoteA2.email);
    await shotBoth("reset-email");
    await click("[data-primary-action]");
    await app.waitFor(`return !!document.getElementById("reset-code")`, [], 30_000);
    await waitText("Send a new code in");
    const code = standIn.latestCode(remoteA2.email, "recovery");
    expect(code).toMatch(/^\d{6,10}$/);
    await fill("#reset-code", "12345");
    await fill("#reset-password", "abc");
    await click("[data-primary-action]");
    await waitText("Enter the code from the email (digits only)");
    await app.executeSync(`document.querySelector("[role=alert]").scrollIntoView({ block: "center" })`);
    await shotBoth("reset-code");
    await fill("#reset-code", code!);
    await fill("#reset-password", NEW_PASSWORD);
    await fill("#reset-confirm", NEW_PASSWORD);
    await click("[data-primary-action]");
    await app.waitFor(`return document.querySelector("[data-account-email]")?.textContent === arguments[0]`, [remoteA2.email], 30_000);

    await restart(homeA);
    await openSettings();
    await app.waitFor(
      `return document.querySelector("[data-sync-section]")?.getAttribute("data-sync-section") === "idle" && document.body.innerText.includes(arguments[0])`,
      [remoteA2.email],
      30_000,
    );
    expect(await query(`SELECT title FROM goals WHERE deleted_at IS NULL`)).toEqual([["Goal from the account A2"]]);
  }, 180_000);

  it("turns extra privacy on with a passphrase", async () => {
    await app.waitFor(`return !!document.querySelector('[data-sync-section] [role=switch], [data-sync-section] button[aria-label="Extra privacy"]')`, [], 30_000);
    await shotBoth("settings-sync-idle");
    await clickText("Extra privacy", "[data-sync-section]");
    await app.waitFor(`return !!document.querySelector("[data-passphrase-dialog=enable]")`, [], 10_000);
    await waitText("Must be at least 8 characters");
    await fill("[data-passphrase-input]", PASSPHRASE);
    await fill("[data-passphrase-confirm]", PASSPHRASE);
    expect(await app.executeSync(`return document.querySelector("[data-passphrase-submit]").disabled`)).toBe(true);
    await click("[data-passphrase-ack] button");
    await app.waitFor(`return !document.querySelector("[data-passphrase-submit]").disabled`, [], 5_000);
    await shotBoth("passphrase-enable");
    await click("[data-passphrase-submit]");
    await gone("[data-passphrase-dialog]", 60_000);
    await waitText("Locked with your passphrase - not even we can read this");
    const { rows } = await standIn.pool.query("select method from public.dek_wraps where user_id = $1", [remoteA2.id]);
    expect(rows.map((r: { method: string }) => r.method)).toContain("passphrase");
  }, 120_000);

  it("unlocks on a second profile with the passphrase, across a restart", async () => {
    await app.close();
    await start(homeB);
    await openAccount();
    await signIn(remoteA2.email, NEW_PASSWORD);
    await openSettings();
    await app.waitFor(`return document.querySelector("[data-sync-section]")?.getAttribute("data-sync-section") === "needs-passphrase"`, [], 30_000);
    await shotBoth("settings-sync-needs-passphrase");
    await clickText("Enter passphrase");
    await app.waitFor(`return !!document.querySelector("[data-passphrase-dialog=unlock]")`, [], 10_000);
    await fill("[data-passphrase-input]", "not the passphrase");
    await click("[data-passphrase-submit]");
    await waitText("Wrong passphrase", 60_000);
    await shotBoth("passphrase-unlock-wrong");
    await fill("[data-passphrase-input]", PASSPHRASE);
    await app.waitFor(`return !document.body.innerText.includes("Wrong passphrase")`, [], 5_000);
    await click("[data-passphrase-submit]");
    await gone("[data-passphrase-dialog]", 60_000);
    await app.waitFor(`return document.querySelector("[data-sync-section]")?.getAttribute("data-sync-section") === "idle"`, [], 30_000);
    await app.waitFor(`return document.body.innerText.includes("Locked with your passphrase")`, [], 30_000);
    expect(await query(`SELECT title FROM goals WHERE deleted_at IS NULL AND id = 'remote-goal-a2'`)).toEqual([["Goal from the account A2"]]);

    await restart(homeB);
    await openSettings();
    await app.waitFor(
      `return document.querySelector("[data-sync-section]")?.getAttribute("data-sync-section") === "idle" && document.body.innerText.includes("Last synced")`,
      [],
      30_000,
    );
  }, 180_000);

  it("deletes the account after a wrong password, keeps this device's data, and stays signed out after a restart", async () => {
    await clickText("Delete", "[data-sync-section]");
    await app.waitFor(`return !!document.querySelector("[data-delete-account-dialog]")`, [], 10_000);
    expect(await app.executeSync(`return document.querySelector("[data-delete-submit]").disabled`)).toBe(true);
    await fill("[data-reauth-input]", "wrong password 0");
    await click("[data-delete-submit]");
    await waitText("Wrong password", 30_000);
    await shotBoth("delete-dialog-wrong");
    await fill("[data-reauth-input]", NEW_PASSWORD);
    await click("[data-delete-submit]");
    await waitText("Account deleted. The data on this device is still here.", 30_000);
    await gone("[data-delete-account-dialog]");
    await waitText("Not signed in");
    expect((await standIn.pool.query("select 1 from auth.users where id = $1", [remoteA2.id])).rowCount).toBe(0);
    expect(await localCount("goals", "id = 'remote-goal-a2'")).toBe(1);

    await restart(homeB);
    await openSettings();
    await waitText("Not signed in");
    expect(await localCount("goals", "id = 'remote-goal-a2'")).toBe(1);
  }, 180_000);

  it("offers sign-in on the delete-account page and comes back to it after signing in", async () => {
    await app.executeSync(`history.pushState(null, "", "/delete-account"); dispatchEvent(new PopStateEvent("popstate"));`);
    await app.waitFor(`return !!document.querySelector("[data-account-page=delete-account]")`, [], 10_000);
    await shotBoth("delete-account-page");
    await click("[data-delete-account-sign-in]");
    await app.waitFor(`return location.pathname === "/account" && location.search === "?returnTo=%2Fdelete-account"`, [], 10_000);
    await signInExpectingReturn(remoteA1.email, remoteA1.password);
    await app.waitFor(`return location.pathname === "/delete-account" && !!document.querySelector("[data-delete-account-open]")`, [], 30_000);
    await shotBoth("delete-account-page-signed-in");
  }, 120_000);
});

async function signInExpectingReturn(email: string, password: string) {
  await click('[data-auth-mode="signin"]');
  await fill("#auth-email", email);
  await fill("#auth-password", password);
  await click("[data-primary-action]");
}
