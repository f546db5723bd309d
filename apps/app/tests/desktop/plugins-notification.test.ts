/**
 * Desktop notifications from the real program, on a private session bus with
 * a fake notification service: the page's title and body arrive at the
 * service, and a click there reaches the page as an action event with the
 * reminder's url.
 */
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { createInterface } from "node:readline";
import { afterAll, beforeAll, expect, it } from "vitest";
import { buildDir, startProgram, type ProgramSession } from "../support/webdriver";

let bus: ChildProcess;
let service: ChildProcess;
let app: ProgramSession;
let home: string;
const lines: string[] = [];

function nextLine(timeoutMs = 10_000): Promise<string> {
  const until = Date.now() + timeoutMs;
  return new Promise((resolve, reject) => {
    const poll = () => {
      const line = lines.shift();
      if (line !== undefined) return resolve(line);
      if (Date.now() > until) return reject(new Error("the fake notification service said nothing"));
      setTimeout(poll, 20);
    };
    poll();
  });
}

beforeAll(async () => {
  home = mkdtempSync(path.join(tmpdir(), "morvanith-notify-"));
  bus = spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], { stdio: ["ignore", "pipe", "ignore"] });
  const address = await new Promise<string>((resolve) => createInterface({ input: bus.stdout! }).once("line", (line) => resolve(line.trim())));
  service = spawn(path.join(buildDir, "tests/plugins/fake-notification-service"), [], {
    env: { ...process.env, DBUS_SESSION_BUS_ADDRESS: address },
    stdio: ["pipe", "pipe", "inherit"],
  });
  createInterface({ input: service.stdout! }).on("line", (line) => lines.push(line));
  expect(await nextLine()).toBe("ready");
  app = await startProgram({
    xdgDataHome: home,
    // No accessibility bus: it would start helpers on our bus that outlive the test.
    env: { DBUS_SESSION_BUS_ADDRESS: address, NO_AT_BRIDGE: "1" },
  });
});

afterAll(async () => {
  await app?.close();
  service?.stdin?.end();
  service?.kill();
  bus?.kill();
  rmSync(home, { recursive: true, force: true, maxRetries: 10 });
});

it("shows the reminder and routes a click on it back to the page", async () => {
  await app.executeAsync(
    `const [done] = arguments;
     window.__taps = [];
     window.__MORVANITH_INTERNALS__.listen("notification://action-performed", (e) => window.__taps.push(e.payload))
       .then(() => done(true));`,
  );
  expect(await app.invoke("plugin:notification|is_permission_granted")).toEqual({ ok: true, value: true });
  expect(await app.invoke("plugin:notification|request_permission")).toEqual({ ok: true, value: "granted" });

  const sent = await app.invoke("plugin:notification|notify", {
    options: { title: "Stand-up", body: "Starts at 09:00", extra: { url: "/tasks/t1" } },
  });
  expect(sent).toEqual({ ok: true, value: null });
  const shown = JSON.parse(await nextLine()) as { id: number; app: string; summary: string; body: string };
  expect(shown).toMatchObject({ app: "morvanith", summary: "Stand-up", body: "Starts at 09:00" });

  service.stdin!.write(`click ${shown.id}\n`);
  const taps = await app.waitFor<{ actionId: string; notification: { extra: { url: string } } }[]>("return window.__taps.length && window.__taps");
  expect(taps).toHaveLength(1);
  expect(taps[0].notification.extra.url).toBe("/tasks/t1");
});
