/**
 * A reminder in the real program: the page plans it from the data, arms a
 * timer, the notification service on a private session bus shows it with
 * its title and text, and a click on it opens the reminder's screen.
 */
import { spawn, type ChildProcess } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { afterAll, beforeAll, expect, it } from "vitest";

import { SEED, realisticPlanner } from "../support/seed";
import { buildDir, startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

let bus: ChildProcess;
let service: ChildProcess;
let app: ProgramSession;
const home = mkdtempSync(path.join(tmpdir(), "morvanith-reminders-"));
const dataDir = path.join(home, "com.hestrovale.morvanith", "morvanith");
const shown: { id: number; app: string; summary: string; body: string }[] = [];

beforeAll(async () => {
  bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], { stdio: ["ignore", "pipe", "ignore"] });
  const address = await new Promise<string>((resolve) => createInterface({ input: bus.stdout! }).once("line", (line) => resolve(line.trim())));
  service = spawn(path.join(buildDir, "tests/plugins/fake-notification-service"), [], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ["pipe", "pipe", "inherit"],
  });
  const ready = new Promise<void>((resolve) =>
    createInterface({ input: service.stdout! }).on("line", (line) => {
      if (line === "ready") resolve();
      else shown.push(JSON.parse(line));
    }),
  );
  await ready;
  app = await startProgram({ xdgDataHome: home, env: { DBUS_SESSION_BUS_ADDRESS: address, NO_AT_BRIDGE: "1" } });
  await passWelcome(app);
}, 60_000);

afterAll(async () => {
  await app?.close();
  service?.stdin?.end();
  service?.kill();
  bus?.kill();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

it("a task's start shows as a notification, and a click on it opens the task", async () => {
  // Reminders on, only at a task's start.
  const prefs = { enabled: true, task: { before: false, beforeMinutes: 10, atStart: true }, comeback: { enabled: false } };
  for (const kind of ["deadline", "streak", "dailyPlan", "dailyReview", "finishLine"]) Object.assign(prefs, { [kind]: { enabled: false, time: "08:00" } });
  // The old page is marked: until the reload replaces it, it would pass the wait below.
  await app.executeSync(`window.__oldPage = true; localStorage.setItem("morvanith-notification-prefs", arguments[0]); location.reload();`, [JSON.stringify(prefs)]);
  // The frame (its title bar) is drawn only once the store is ready.
  await app.waitFor(`return !window.__oldPage && !!window.__MORVANITH_AUTOMATION__ && !!document.querySelector("[data-title-bar]")`, [], 30_000);

  const doc = realisticPlanner();
  const start = new Date(Date.now() + 20_000).toISOString();
  for (const t of doc.tasks) if (t.scheduledStart) t.scheduledStart = null;
  doc.blocks = [];
  doc.tasks.find((t) => t.id === SEED.tasks.vocab)!.scheduledStart = start;
  mkdirSync(dataDir, { recursive: true });
  writeFileSync(path.join(dataDir, "reminder.json"), JSON.stringify(doc));
  const imported = await app.executeAsync<string>(
    `const [file, done] = arguments; window.__MORVANITH_AUTOMATION__.importFromPath(file).then((r) => done(r.result), (e) => done(String(e)));`,
    [path.join(dataDir, "reminder.json")],
  );
  expect(imported).toBe("ok");

  const until = Date.now() + 60_000;
  while (!shown.some((s) => s.summary === "Learn 30 new words") && Date.now() < until) await new Promise((r) => setTimeout(r, 200));
  const note = shown.find((s) => s.summary === "Learn 30 new words");
  expect(note).toMatchObject({ app: "morvanith", body: "Time to start" });
  expect(Date.now()).toBeGreaterThanOrEqual(Date.parse(start) - 1_000);

  service.stdin!.write(`click ${note!.id}\n`);
  await app.waitFor(`return location.pathname === arguments[0]`, [`/tasks/${SEED.tasks.vocab}`], 15_000);
}, 120_000);
