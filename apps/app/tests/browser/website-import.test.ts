// The website's import of a large planner in headless Chromium, through the
// file the user picks: every row lands, in the browser's own database, and a
// reload finds them all.
import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { heavyPlannerText } from "../support/heavy-planner";
import { distDir, openProfile, skipWelcome, waitForApp, type Profile } from "../support/website-browser";
import { startWebsiteServer, type WebsiteServer } from "../support/website-server";
import { HABITS, LEDGER, TASKS } from "../../bench/store-data";

type Summary = { ready: boolean; tasks: number; habits: number; ledger: number };

describe("the website's import", () => {
  let server: WebsiteServer;
  let profile: Profile;

  beforeAll(async () => {
    server = await startWebsiteServer(distDir);
    profile = await openProfile();
    await skipWelcome(profile.context);
  });

  afterAll(async () => {
    await profile?.close();
    await server?.close();
  });

  it(`keeps every row of ${TASKS} tasks, ${HABITS} habits and ${LEDGER} ledger entries, after a reload too`, { timeout: 600_000 }, async () => {
    const page = await profile.context.newPage();
    await page.goto(`${server.base}/today`);
    expect(await waitForApp(page, 120_000)).toBe("frame");
    await page.waitForFunction(() => !!(window as { __MORVANITH_AUTOMATION__?: unknown }).__MORVANITH_AUTOMATION__);
    const result = await page.evaluate((text) => {
      // The file the user would pick, handed to the browser's file input.
      const click = HTMLInputElement.prototype.click;
      HTMLInputElement.prototype.click = function (this: HTMLInputElement) {
        if (this.type !== "file") return click.call(this);
        const picked = new DataTransfer();
        picked.items.add(new File([text], "heavy.json", { type: "application/json" }));
        this.files = picked.files;
        this.dispatchEvent(new Event("change"));
      };
      return (window as unknown as { __MORVANITH_AUTOMATION__: { importFromFile(): Promise<string | null> } }).__MORVANITH_AUTOMATION__.importFromFile();
    }, heavyPlannerText());
    expect(result).toBe("ok");
    const summary = () => page.evaluate(() => (window as unknown as { __MORVANITH_AUTOMATION__: { summary(): Promise<Summary> } }).__MORVANITH_AUTOMATION__.summary());
    expect(await summary()).toMatchObject({ tasks: TASKS, habits: HABITS, ledger: LEDGER });
    await page.reload();
    expect(await waitForApp(page, 120_000)).toBe("frame");
    await page.waitForFunction(() => !!(window as { __MORVANITH_AUTOMATION__?: unknown }).__MORVANITH_AUTOMATION__);
    await page.waitForFunction(async () => (await (window as unknown as { __MORVANITH_AUTOMATION__: { summary(): Promise<Summary> } }).__MORVANITH_AUTOMATION__.summary()).ready);
    expect(await summary()).toMatchObject({ ready: true, tasks: TASKS, habits: HABITS, ledger: LEDGER });
    await page.close();
  });
});
