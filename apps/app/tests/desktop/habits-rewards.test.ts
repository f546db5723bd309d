// Habits and the reward shop in the real program on its encrypted database,
// driven with real pointer and key input through WebKitWebDriver: creating
// habits from the list and from their own path, checking in and undoing with
// the ledger rows read back from the database, a slip and its Undo, editing
// and deleting, recovery and bonus rewards bought and listed in the history,
// and all of it still there after a restart. Screenshots of each screen and
// dialog in light and dark, empty, seeded and heavy, go to
// test-output/desktop/habits.
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { heavyHabitsText } from "../support/heavy-habits";
import { loadSeedIntoProgram, SEED } from "../support/seed";
import { passWelcome } from "../support/welcome";
import { startProgram, type ProgramSession } from "../support/webdriver";
import { WINDOW_RECT_SCRIPT, type Rect } from "../support/window-rect";

const outDir = fileURLToPath(new URL("../../test-output/desktop/habits/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-habits-"));
const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");
let app: ProgramSession;

const CTRL = "\uE009";

async function start(): Promise<void> {
  app = await startProgram({ xdgDataHome: dataHome });
  await app.setWindowRect({ width: 1100, height: 720 });
  await passWelcome(app);
  await app.waitFor(`return !!document.querySelector("[data-title-bar]") && !document.getElementById("boot") && !!window.__MORVANITH_AUTOMATION__`, [], 30_000);
  await app.executeSync(`document.activeElement?.blur?.()`);
}

/** Calls an automation hook and waits for its result. */
async function hook<T>(name: string, ...args: unknown[]): Promise<T> {
  const r = await app.executeAsync<{ ok: boolean; value?: T; error?: string }>(
    `const args = Array.from(arguments); const done = args.pop(); const [name, ...rest] = args;
     window.__MORVANITH_AUTOMATION__[name](...rest).then((value) => done({ ok: true, value }), (e) => done({ ok: false, error: String(e) }));`,
    [name, ...args],
  );
  if (!r.ok) throw new Error(`${name}: ${r.error}`);
  return r.value as T;
}

/** Rows of the real database, through the shell's own query command. */
async function query<T extends unknown[]>(sql: string, params: unknown[] = []): Promise<T[]> {
  const reply = await app.invoke("db_query", { sql, params });
  if (!reply.ok) throw new Error(`query failed: ${JSON.stringify(reply.error)}`);
  return reply.value as T[];
}

async function rectOf(selector: string): Promise<Rect> {
  return app.waitFor<Rect>(
    `${WINDOW_RECT_SCRIPT} const el = document.querySelector(arguments[0]); if (!el) return null; const r = windowRect(el); return r.right > r.left ? r : null;`,
    [selector],
    15_000,
  );
}

/** A real pointer click in the middle of the element. */
async function click(selector: string): Promise<void> {
  const r = await rectOf(selector);
  const x = Math.round((r.left + r.right) / 2);
  const y = Math.round((r.top + r.bottom) / 2);
  await app.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x, y, duration: 0 },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

async function keys(...presses: (string | [string, string])[]): Promise<void> {
  const actions: unknown[] = [];
  for (const p of presses) {
    if (typeof p === "string") for (const ch of p) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
    else actions.push({ type: "keyDown", value: p[0] }, { type: "keyDown", value: p[1] }, { type: "keyUp", value: p[1] }, { type: "keyUp", value: p[0] });
  }
  await app.performActions([{ type: "key", id: "keyboard", actions }]);
}

/** Clicks a field, replaces what it holds with the text. */
async function fill(selector: string, text: string): Promise<void> {
  await click(selector);
  await keys([CTRL, "a"], "\uE017");
  if (text) await keys(text);
  await app.waitFor(`return document.querySelector(arguments[0])?.value === arguments[1]`, [selector, text], 5_000);
}

const has = (selector: string, timeout = 15_000) => app.waitFor(`return !!document.querySelector(arguments[0])`, [selector], timeout);
const gone = (selector: string) => app.waitFor(`return !document.querySelector(arguments[0])`, [selector], 5_000);
const pathname = () => app.executeSync<string>(`return location.pathname`);
const toast = () => app.waitFor<string>(`return document.querySelector('[role="status"]')?.textContent ?? null`, [], 5_000);
const toastIs = (text: string) => app.waitFor(`return document.querySelector('[role="status"]')?.textContent?.startsWith(arguments[0])`, [text], 5_000);
/** The row of the habit titled so. */
const habitRow = (title: string) =>
  app.waitFor<string>(
    `return [...document.querySelectorAll("[data-habit]")].find((r) => r.textContent.includes(arguments[0]))?.getAttribute("data-habit") ?? null`,
    [title],
    5_000,
  );

async function go(href: string): Promise<void> {
  if ((await pathname()) !== href) await click(`[data-nav-href="${href}"]`);
  await app.waitFor(`return location.pathname === arguments[0]`, [href], 5_000);
}

async function theme(name: "light" | "dark"): Promise<void> {
  await hook("setPreferences", { theme: name });
  await app
    .waitFor(`return document.documentElement.style.colorScheme === arguments[0] || getComputedStyle(document.documentElement).colorScheme.includes(arguments[0])`, [name], 3_000)
    .catch(() => undefined);
}

async function shot(name: string): Promise<void> {
  // Opening animations and the palette change settle first, so the picture
  // shows the resting screen.
  await new Promise((r) => setTimeout(r, 400));
  await app.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 3_000).catch(() => undefined);
  await app.executeAsync(`const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));`);
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

/** The same view in both palettes, light left as it was found. */
async function shots(name: string): Promise<void> {
  await theme("light");
  await shot(`${name}-light`);
  await theme("dark");
  await shot(`${name}-dark`);
  await theme("light");
}

type LedgerRow = [string, string, number, number, string | null];
const ledgerOf = (sourceId: string) =>
  query<LedgerRow>(`SELECT source_type, source_id, xp_delta, coin_delta, note FROM ledger WHERE source_id = ? AND deleted_at IS NULL ORDER BY occurred_at, rowid`, [sourceId]);

beforeAll(async () => {
  rmSync(outDir, { recursive: true, force: true, maxRetries: 10 });
  await start();
});

afterAll(async () => {
  await app?.close();
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

let walkId = "";
let snackId = "";

describe("habits on an empty planner", () => {
  it("shows the empty states of both screens", async () => {
    await go("/habits");
    await has("[data-screen=habits]");
    expect(await app.executeSync(`return document.querySelector("[data-screen=habits]").textContent`)).toContain("No habits yet");
    await shots("habits-empty");
    await go("/rewards");
    await has("[data-screen=rewards]");
    expect(await app.executeSync(`return document.querySelector("[data-screen=rewards]").textContent`)).toContain("No rewards yet");
    await shots("rewards-empty");
  });

  it("creates a habit from the list, asking before a typed name is dropped", async () => {
    await go("/habits");
    await click("[data-page-header] button");
    await has("[data-form-card=habit-new]");
    expect(await pathname()).toBe("/habits/new");
    expect(await app.executeSync(`return document.querySelector("[data-form-save]").disabled`)).toBe(true);
    await fill("[data-field=name]", "Morning walk");
    await shots("habit-new-form");
    await click("[data-form-cancel]");
    await has("[data-discard]");
    await shots("habit-new-discard");
    await click("[data-discard-keep]");
    await gone("[data-discard]");
    await click("[data-form-save]");
    await app.waitFor(`return location.pathname === "/habits" && !document.querySelector("[data-form-card]")`, [], 5_000);
    walkId = await habitRow("Morning walk");
    const rows = await query<[string, string, number, number, string]>(`SELECT title, polarity, xp_per_check_in, coin_penalty, cadence FROM habits WHERE id = ?`, [walkId]);
    expect(rows).toEqual([["Morning walk", "positive", 5, 10, JSON.stringify({ type: "daily" })]]);
  });

  it("creates a negative habit from its own path and lands on the list", async () => {
    await app.executeSync(`location.assign("/habits/new")`);
    await has("[data-form-card=habit-new]", 15_000);
    await fill("[data-field=name]", "Late-night snacks");
    await click('[data-field=polarity] button[aria-pressed="false"]');
    await has("[data-field=penalty]");
    await fill("[data-field=penalty]", "-7");
    await click("[data-form-save]");
    await app.waitFor(`return location.pathname === "/habits" && !document.querySelector("[data-form-card]")`, [], 5_000);
    snackId = await habitRow("Late-night snacks");
    // A negative amount typed in the form is read as the default penalty.
    expect(await query(`SELECT polarity, coin_penalty FROM habits WHERE id = ?`, [snackId])).toEqual([["negative", 10]]);
  });

  it("checks in and undoes, with the ledger rows to match", async () => {
    await click(`[data-habit="${walkId}"] [role=checkbox]`);
    expect(await toast()).toBe("+5 XP, streak 1");
    await app.waitFor(`return document.querySelector('[data-habit="${walkId}"] [role=checkbox]').getAttribute("aria-checked") === "true"`);
    expect(await app.executeSync(`return document.querySelector("[data-habits-summary]").textContent`)).toBe("Done today 1 of 1");
    await shots("habits-checked");
    await click(`[data-habit="${walkId}"] [role=checkbox]`);
    await toastIs("Check-in undone");
    const ledger = await ledgerOf(walkId);
    expect(ledger.map((r) => [r[0], r[2], r[3]])).toEqual([
      ["habit", 5, 1],
      ["reversal", -5, -1],
    ]);
    expect((await query<[string]>(`SELECT check_ins FROM habits WHERE id = ?`, [walkId]))[0][0]).toBe("[]");
    // Checked again, so the slip below has a coin to take.
    await click(`[data-habit="${walkId}"] [role=checkbox]`);
    await toastIs("+5 XP");
  });

  it("marks a slip: the hint with penalties off, then a charge and its Undo", async () => {
    await click(`[data-habit="${snackId}"] [data-slip]`);
    expect(await toast()).toBe("Penalties are off. Turn them on in Settings > Gamification");
    await hook("setPreferences", { penaltiesEnabled: true });
    await app.waitFor(`return document.querySelector('[data-habit="${snackId}"]').textContent.includes("-10 coins for a slip")`);
    await click(`[data-habit="${snackId}"] [data-slip]`);
    // The balance is the one coin of the check-in, so that is all a slip can take.
    await toastIs("-1 coins");
    await shot("habits-slip-toast-light");
    await click('[role="status"] button');
    await toastIs("Slip undone, coins returned");
    expect((await ledgerOf(snackId)).map((r) => [r[0], r[3], r[4]?.split(":")[0]])).toEqual([
      ["penalty", -1, "slip"],
      ["reversal", 1, "reversal"],
    ]);
  });

  it("opens the detail, edits in the modal and deletes after confirming", async () => {
    await click(`[data-habit-row="${walkId}"]`);
    await app.waitFor(`return location.pathname === "/habits/${walkId}"`);
    await has("[data-habit-progress]");
    expect(await app.executeSync(`return document.querySelector("[data-habit-progress]").getAttribute("data-habit-progress")`)).toBe("1/1/100");
    await shots("habit-detail");
    await click("[data-habit-edit]");
    await has("[data-form-card=habit-edit]");
    await fill("[data-field=name]", "Morning walk, 20 minutes");
    await shots("habit-edit-form");
    await click("[data-form-save]");
    await app.waitFor(`return document.querySelector("[data-habit-title]")?.textContent === "Morning walk, 20 minutes" && !document.querySelector("[data-form-card]")`);
    expect(await query(`SELECT title, check_ins FROM habits WHERE id = ?`, [walkId])).toEqual([["Morning walk, 20 minutes", expect.stringMatching(/^\["\d{4}-\d\d-\d\d"\]$/)]]);

    await go("/habits");
    await click(`[data-habit-row="${snackId}"]`);
    await has("[data-habit-delete]");
    await shots("habit-detail-negative");
    await click("[data-habit-delete]");
    await has("[data-confirm-delete]");
    await shots("habit-delete-dialog");
    await click("[data-confirm-delete]");
    await app.waitFor(`return location.pathname === "/habits"`);
    await gone(`[data-habit="${snackId}"]`);
    expect(await query(`SELECT deleted_at IS NOT NULL FROM habits WHERE id = ?`, [snackId])).toEqual([[1]]);
    // Its ledger rows stay.
    expect(await ledgerOf(snackId)).toHaveLength(2);
  });
});

describe("rewards", () => {
  async function newReward(name: string, bonus: { cost: string } | null) {
    await click("[data-page-header] button");
    await has("[data-form-card=reward-new]");
    await fill("[data-field=name]", name);
    if (bonus) {
      await click('[data-field=category] button[aria-pressed="false"]');
      await fill("[data-field=cost]", bonus.cost);
    }
    await click("[data-form-save]");
    await app.waitFor(`return location.pathname === "/rewards" && !document.querySelector("[data-form-card]")`);
  }
  const rewardRow = (title: string) =>
    app.waitFor<string>(
      `return [...document.querySelectorAll("[data-reward]")].find((r) => r.textContent.includes(arguments[0]))?.getAttribute("data-reward") ?? null`,
      [title],
      5_000,
    );

  it("defines a recovery and two bonus rewards, checks one off and buys one", async () => {
    await go("/rewards");
    await click("[data-page-header] button");
    await has("[data-form-card=reward-new]");
    await click('[data-field=category] button[aria-pressed="false"]');
    await fill("[data-field=name]", "Cinema");
    await shots("reward-new-form");
    await click("[data-form-close]");
    await has("[data-discard]");
    await shots("reward-new-discard");
    await click("[data-discard-confirm]");
    await app.waitFor(`return location.pathname === "/rewards" && !document.querySelector("[data-form-card]")`);

    await newReward("Tea on the balcony", null);
    await newReward("Chocolate bar", { cost: "1" });
    await newReward("Weekend trip", { cost: "50coins" });
    const tea = await rewardRow("Tea on the balcony");
    const choc = await rewardRow("Chocolate bar");
    const trip = await rewardRow("Weekend trip");
    expect(await query(`SELECT title, category, cost, is_repeatable FROM rewards WHERE deleted_at IS NULL ORDER BY created_at`)).toEqual([
      ["Tea on the balcony", "recovery", 0, 1],
      ["Chocolate bar", "bonus", 1, 1],
      ["Weekend trip", "bonus", 50, 1],
    ]);
    expect(await app.executeSync(`return document.querySelector('[data-reward="${trip}"] [data-missing]').textContent`)).toBe("Need 49 more");
    expect(await app.executeSync(`return document.querySelector('[data-reward="${trip}"] [data-redeem]').disabled`)).toBe(true);

    await click(`[data-reward="${tea}"] [data-redeem]`);
    expect(await toast()).toBe("Credited, +8 XP");
    await click(`[data-reward="${choc}"] [data-redeem]`);
    await toastIs("-1 coins, Chocolate bar");
    await app.waitFor(`return document.querySelector("[data-balance]").getAttribute("data-balance") === "0"`);
    expect(await app.executeSync(`return [...document.querySelectorAll("[data-redemption]")].map((r) => r.textContent)`)).toEqual([
      expect.stringContaining("Chocolate bar"),
      expect.stringContaining("Tea on the balcony"),
    ]);
    expect((await ledgerOf(choc)).map((r) => [r[0], r[2], r[3]])).toEqual([["reward", 0, -1]]);
    expect((await ledgerOf(tea)).map((r) => [r[0], r[2], r[3]])).toEqual([["reward", 8, 0]]);
    await shots("rewards");
    await click(`[data-reward="${trip}"] [data-reward-delete]`);
    await has("[data-confirm-delete]");
    await shots("reward-delete-dialog");
    await click("[data-confirm-cancel]");
    await gone("[data-confirm-delete]");
  });

  it("reads everything back after a restart", { timeout: 180_000 }, async () => {
    const pid = app.programPid();
    await app.close();
    // A second start while the first program is still closing would meet its single-instance lock.
    for (let i = 0; i < 300 && existsSync(`/proc/${pid}`); i++) await new Promise((r) => setTimeout(r, 100));
    await start();
    await go("/habits");
    await has(`[data-habit="${walkId}"]`);
    expect(await app.executeSync(`return document.querySelectorAll("[data-habit]").length`)).toBe(1);
    expect(await app.executeSync(`return document.querySelector('[data-habit="${walkId}"] [role=checkbox]').getAttribute("aria-checked")`)).toBe("true");
    expect(await app.executeSync(`return document.querySelector('[data-habit="${walkId}"]').textContent`)).toContain("Morning walk, 20 minutes");
    await go("/rewards");
    await has("[data-redemption]");
    expect(await app.executeSync(`return [...document.querySelectorAll("[data-reward]")].map((r) => r.textContent.split(/Recovery|Need|\\d/)[0])`)).toEqual([
      "Tea on the balcony",
      "Chocolate bar",
      "Weekend trip",
    ]);
    expect(await app.executeSync(`return document.querySelectorAll("[data-redemption]").length`)).toBe(2);
    expect(await app.executeSync(`return document.querySelector("[data-balance]").getAttribute("data-balance")`)).toBe("0");
  });
});

describe("seeded and heavy planners", () => {
  it("shows the realistic planner", { timeout: 120_000 }, async () => {
    await loadSeedIntoProgram(app, dataDir);
    await go("/habits");
    await has(`[data-habit="${SEED.habits.water}"]`);
    await shots("habits-seeded");
    await click(`[data-habit-row="${SEED.habits.water}"]`);
    await has("[data-habit-progress]");
    await shots("habit-detail-seeded");
    await go("/rewards");
    await has("[data-redemption]");
    await shots("rewards-seeded");
  });

  it("shows 500 habits with a year of check-ins, 30 rewards and a full history", { timeout: 180_000 }, async () => {
    const file = path.join(dataDir, "heavy.json");
    writeFileSync(file, heavyHabitsText());
    expect(await hook<{ result: string }>("importFromPath", file)).toMatchObject({ result: "ok" });
    await go("/habits");
    // The rows after the first screenful arrive a batch per frame; a busy machine takes a while.
    await app.waitFor(`return document.querySelectorAll("[data-habit]").length === 500`, [], 90_000);
    await shots("habits-heavy");
    await click("[data-habit-row]");
    await has("[data-habit-progress]");
    await shots("habit-detail-heavy");
    await go("/rewards");
    await app.waitFor(`return document.querySelectorAll("[data-reward]").length === 30 && document.querySelectorAll("[data-redemption]").length === 10`);
    await shots("rewards-heavy");
  });
});
