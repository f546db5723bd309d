// The website with its storage used up: a change the browser refuses to
// store is taken back and the user is told, until they dismiss it, that
// storage is full and to free some space; once there is room again, changes
// are stored without a reload. The profile lives on a small file system of
// its own, filled up by the test as a user's disk fills up.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, statfsSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, expect, it } from "vitest";

import { TITLE_MAX } from "../../src/rules/limits";
import { heavyPlannerText } from "../support/heavy-planner";
import { distDir, openProfile, skipWelcome, waitForApp, websiteOutDir, type Profile } from "../support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../support/website-server";

let server: WebsiteServer;
let profile: Profile;
let disk: string;

beforeAll(async () => {
  server = await startWebsiteServer(distDir);
  disk = mkdtempSync(path.join(tmpdir(), "morvanith-small-disk-"));
  execFileSync("mount", ["-t", "tmpfs", "-o", "size=128m", "tmpfs", disk]);
  profile = await openProfile({ dir: path.join(disk, "profile") });
  await skipWelcome(profile.context);
});

afterAll(async () => {
  await profile?.close();
  await server?.close();
  if (disk) {
    try {
      execFileSync("umount", [disk]);
    } finally {
      rmSync(disk, { recursive: true, force: true, maxRetries: 10 });
    }
  }
});

/** Takes all the disk's room but a little, as another file would; returns a way to give it back. */
/** Takes all the room left on the test's disk with another file; gives it back when called. */
function fillDisk(): () => void {
  const ballast = path.join(disk, "ballast");
  const { bavail, bsize } = statfsSync(disk);
  try {
    writeFileSync(ballast, Buffer.alloc(Number(bavail) * Number(bsize)));
  } catch (error) {
    // The browser took a little more meanwhile: the disk is full all the same.
    if ((error as NodeJS.ErrnoException).code !== "ENOSPC") throw error;
  }
  return () => rmSync(ballast);
}

async function quickAdd(page: Page, title: string): Promise<void> {
  await page.locator("[data-quick-add] input").fill(title);
  await page.locator("[data-quick-add] input").press("Enter");
}

it("a change refused for want of space is taken back, the notice asks to free some space, and saving resumes once there is room", async () => {
  const page = await profile.context.newPage();
  await page.goto(`${server.base}/today`);
  expect(await waitForApp(page)).toBe("frame");
  // A locator's click is a real mouse press: it waits for the control to receive the pointer at its centre, then moves, presses and releases there.
  await page.locator('[data-add-target="today"]').click();
  await quickAdd(page, "Kept before");
  await page.waitForFunction(() => document.body.innerText.includes("Kept before"));
  await page.locator('[role="status"]').waitFor({ state: "detached" });

  const freeDisk = fillDisk();

  // Titles as long as a title may be: the disk has no room left for any of them.
  const long = "x".repeat(TITLE_MAX - 10);
  for (let i = 0; i < 4; i++) await quickAdd(page, `Lost ${i} ${long}`);
  const notice = page.locator("[data-unsaved-notice]");
  await notice.waitFor();
  await page.waitForFunction(() => /Changes undone: 4/.test(document.querySelector("[data-unsaved-notice]")?.textContent ?? ""));
  expect(await notice.textContent()).toContain("Free some space");
  await page.screenshot({ path: `${websiteOutDir}/storage-full-notice.png` });

  freeDisk();
  await quickAdd(page, "Kept after");
  await page.waitForFunction(() => (document.querySelector("[data-unsaved-notice]")?.textContent ?? "").includes("Saving works again"));
  await page.getByRole("button", { name: "OK" }).click();
  await notice.waitFor({ state: "detached" });

  await page.goto(`${server.base}/tasks`);
  expect(await waitForApp(page)).toBe("frame");
  await page.waitForSelector("[data-task-row]");
  const rows = await page.$$eval("[data-task-row]", (all) => all.map((r) => r.textContent ?? ""));
  expect(rows.filter((r) => r.includes("Kept")).length).toBe(2);
  expect(rows.some((r) => r.includes("Lost"))).toBe(false);
  await page.close();
}, 120_000);

it("an import refused for want of space says that storage is full and what to free, until dismissed, and changes nothing", async () => {
  const page = await profile.context.newPage();
  await page.goto(`${server.base}/settings`);
  expect(await waitForApp(page)).toBe("frame");
  const before = await page.evaluate(() => (window as unknown as { __MORVANITH_AUTOMATION__: { summary(): Promise<{ tasks: number }> } }).__MORVANITH_AUTOMATION__.summary());
  const freeDisk = fillDisk();
  try {
    const chooser = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Import", exact: true }).click();
    await (await chooser).setFiles({ name: "planner.json", mimeType: "application/json", buffer: Buffer.from(heavyPlannerText(3_000)) });
    const notice = page.locator("[data-import-storage-full]");
    await notice.waitFor({ timeout: 60_000 });
    expect(await notice.textContent()).toMatch(/Storage is full.*Free some space on this device/);
    await page.screenshot({ path: `${websiteOutDir}/import-storage-full.png` });
    // It stays until it is dismissed.
    await page.waitForTimeout(4000);
    await page.getByRole("button", { name: "OK", exact: true }).click();
    await notice.waitFor({ state: "detached" });
  } finally {
    freeDisk();
  }
  const after = await page.evaluate(() => (window as unknown as { __MORVANITH_AUTOMATION__: { summary(): Promise<{ tasks: number }> } }).__MORVANITH_AUTOMATION__.summary());
  expect(after.tasks).toBe(before.tasks);
  await page.close();
}, 120_000);
