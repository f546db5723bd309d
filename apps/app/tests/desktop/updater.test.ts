/**
 * Self-update in the real program, against a local manifest server. Only a
 * test build may read releases over http from 127.0.0.1, and it trusts the
 * signing key that scripts/build-agent-test.sh made with minisign beside it;
 * this suite signs its packages with that key. The program runs from a copy
 * in a folder of the test's own, which the update replaces.
 *
 * The "new build" is the same program with bytes appended after its end
 * (the loader ignores them), so it runs and yet differs from the old file.
 * Screenshots go to test-output/desktop.
 */
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, rmSync, writeFileSync } from "node:fs";
import { createServer, type IncomingMessage, type Server } from "node:http";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { buildDir, startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";

const testBuild = `${buildDir}-agent`;
const testBinary = path.join(testBuild, "src/lib/morvanith");
const keyFile = path.join(testBuild, "updater-key/updater.key");
const PORT = Number(process.env.MORVANITH_UPDATER_TEST_PORT ?? 47823);
const outDir = fileURLToPath(new URL("../../test-output/desktop/", import.meta.url));
const root = fileURLToPath(new URL("../../../../", import.meta.url));

const current = readFileSync(path.join(root, "VERSION"), "utf8").trim();
const newer = current.replace(/\d+$/, (patch) => String(Number(patch) + 1));

const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-updater-"));
const installDir = path.join(dataHome, "opt");
const installed = path.join(installDir, "morvanith");
const work = path.join(dataHome, "work");

/** The program running on this suite's data home (its file may have been replaced meanwhile). */
function programPid(): number {
  const found = readdirSync("/proc").filter((entry) => {
    if (!/^\d+$/.test(entry)) return false;
    try {
      return readFileSync(`/proc/${entry}/comm`, "utf8").trim() === "morvanith" && readFileSync(`/proc/${entry}/environ`, "utf8").split("\0").includes(`XDG_DATA_HOME=${dataHome}`);
    } catch {
      return false;
    }
  });
  if (found.length !== 1) throw new Error(`expected one program on ${dataHome}, found ${found.length}`);
  return Number(found[0]);
}

const sha = (bytes: Buffer) => createHash("sha256").update(bytes).digest("hex");

/** The release the server offers to this suite's program. */
let release: { version: string; bytes: Buffer; signature: string } | null = null;
let server: Server;
let app: ProgramSession | null = null;

/** Signs a release as releases are signed (its trusted comment names the version it is signed as and the platform); the manifest's Base64. */
function sign(bytes: Buffer, name: string, signedAs = newer): string {
  const file = path.join(work, name);
  writeFileSync(file, bytes);
  return execFileSync("bash", [path.join(root, "scripts/sign-release.sh"), keyFile, file, signedAs], { encoding: "utf8" }).trim();
}

/**
 * The data home of the process on the other end of a request: other suites
 * run the same test build at the same time, and only this suite's program
 * may be offered a release.
 */
function requesterHome(req: IncomingMessage): string | null {
  const port = req.socket.remotePort;
  if (!port) return null;
  const hex = (n: number) => n.toString(16).toUpperCase().padStart(4, "0");
  const line = readFileSync("/proc/net/tcp", "utf8")
    .split("\n")
    .find((l) => {
      const f = l.trim().split(/\s+/);
      return f[1]?.endsWith(`:${hex(port)}`) && f[2]?.endsWith(`:${hex(PORT)}`);
    });
  const inode = line?.trim().split(/\s+/)[9];
  if (!inode) return null;
  for (const pid of readdirSync("/proc").filter((e) => /^\d+$/.test(e))) {
    try {
      const fds = readdirSync(`/proc/${pid}/fd`);
      if (!fds.some((fd) => readlinkSync(`/proc/${pid}/fd/${fd}`) === `socket:[${inode}]`)) continue;
      const env = readFileSync(`/proc/${pid}/environ`, "utf8").split("\0");
      return env.find((e) => e.startsWith("XDG_DATA_HOME="))?.slice("XDG_DATA_HOME=".length) ?? null;
    } catch {
      // gone meanwhile, or not readable
    }
  }
  return null;
}

/** Sends the package in small pieces, so the card has time to show its progress. */
function sendSlowly(res: import("node:http").ServerResponse, bytes: Buffer) {
  res.writeHead(200, { "content-type": "application/octet-stream", "content-length": bytes.length });
  const piece = 256 * 1024;
  let at = 0;
  const next = () => {
    if (res.destroyed) return;
    if (at >= bytes.length) return void res.end();
    const end = Math.min(at + piece, bytes.length);
    const ok = res.write(bytes.subarray(at, end));
    at = end;
    if (ok) setTimeout(next, 25);
    else res.once("drain", () => setTimeout(next, 25));
  };
  next();
}

const setTheme = (theme: string) =>
  app!.executeAsync(`const [theme, done] = arguments; window.__MORVANITH_AUTOMATION__.setTheme(theme).then(() => done(true), (e) => done(String(e)));`, [theme]);

async function shot(name: string) {
  mkdirSync(outDir, { recursive: true });
  await app!.waitFor(`return document.getAnimations().every((a) => a.playState !== "running")`, [], 3_000).catch(() => {});
  writeFileSync(path.join(outDir, `${name}.png`), await app!.screenshot());
}

const cardTitle = () => app!.executeSync<string | null>(`return document.querySelector("[data-testid=update-card-title]")?.textContent ?? null`);
const waitForTitle = (text: string, timeoutMs = 30_000) =>
  app!.waitFor(`return document.querySelector("[data-testid=update-card-title]")?.textContent === arguments[0]`, [text], timeoutMs);

async function start() {
  app = await startProgram({ xdgDataHome: dataHome, binary: installed });
  await passWelcome(app);
  await app.setWindowRect({ width: 1100, height: 720 });
  await setTheme("light");
  // Every title and percent the card shows, in order.
  await app.executeSync(`
    window.__cardSeen = [];
    const note = () => {
      const t = document.querySelector("[data-testid=update-card-title]")?.textContent ?? null;
      const p = document.querySelector("[data-testid=update-card-percent]")?.textContent ?? null;
      const last = window.__cardSeen[window.__cardSeen.length - 1];
      if (!last || last.t !== t || last.p !== p) window.__cardSeen.push({ t, p });
    };
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true });
    note();`);
}

beforeAll(async () => {
  if (!existsSync(testBinary) || !existsSync(keyFile)) throw new Error(`the updater's test build is missing: run scripts/build-agent-test.sh (${testBinary})`);
  mkdirSync(installDir, { recursive: true });
  mkdirSync(work, { recursive: true });
  copyFileSync(testBinary, installed);
  chmodSync(installed, 0o755);
  server = createServer((req, res) => {
    const offer = release && requesterHome(req) === dataHome ? release : null;
    if (req.url === "/desktop/latest.json" && offer) {
      res.writeHead(200, { "content-type": "application/json" });
      res.end(
        JSON.stringify({
          version: offer.version,
          notes: "test release",
          pub_date: "2026-12-17T00:00:00Z",
          platforms: { [`linux-${process.arch === "arm64" ? "aarch64" : "x86_64"}`]: { url: `http://127.0.0.1:${PORT}/pkg/morvanith`, signature: offer.signature } },
        }),
      );
    } else if (req.url === "/pkg/morvanith" && offer) {
      sendSlowly(res, offer.bytes);
    } else {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((resolve, reject) => {
    server.once("error", reject);
    server.listen(PORT, "127.0.0.1", () => resolve());
  });
});

afterAll(async () => {
  await app?.close();
  await new Promise((r) => server?.close(r));
  rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
});

describe("self-update", () => {
  it("refuses a tampered build: Download failed, and the installed program is byte for byte what it was", async () => {
    const before = readFileSync(installed);
    const good = Buffer.concat([before, Buffer.from(`\nmorvanith test release ${newer}\n`)]);
    const signature = sign(good, "signed");
    const tampered = Buffer.from(good);
    tampered[Math.floor(tampered.length / 2)] ^= 0x01;
    release = { version: newer, bytes: tampered, signature };

    await start();
    await waitForTitle(`Version ${newer} is ready`);
    await shot("update-card-ready-light");
    await app!.click("[data-testid=update-card-action]");
    await waitForTitle("Download failed");
    expect(await app!.executeSync(`return document.querySelector("[data-testid=update-card-action]")?.textContent`)).toBe("Try again");
    await shot("update-card-download-failed-light");
    await setTheme("dark");
    await shot("update-card-download-failed-dark");
    await setTheme("light");
    expect(app!.stderr.join("")).toContain("[updater] the package was refused: the signature does not match the package");
    expect(sha(readFileSync(installed))).toBe(sha(before));
    expect(readdirSync(installDir)).toEqual(["morvanith"]);
    await app!.close();
    app = null;
  }, 120_000);

  it("refuses a validly signed build of another version offered as the newer one", async () => {
    const before = readFileSync(installed);
    const old = Buffer.concat([before, Buffer.from(`\nmorvanith test release ${current}\n`)]);
    release = { version: newer, bytes: old, signature: sign(old, "old", current) };

    await start();
    await waitForTitle(`Version ${newer} is ready`);
    await app!.click("[data-testid=update-card-action]");
    await waitForTitle("Download failed");
    expect(app!.stderr.join("")).toContain(`[updater] the package was refused: it is signed as version ${current}, but was offered as ${newer}`);
    expect(sha(readFileSync(installed))).toBe(sha(before));
    expect(readdirSync(installDir)).toEqual(["morvanith"]);
    await app!.close();
    app = null;
  }, 120_000);

  it("refuses a signed file that is not a program for this machine: Download failed, and the program stays", async () => {
    const before = readFileSync(installed);
    const notAProgram = Buffer.from("#!/bin/sh\necho this is no program of ours\n");
    release = { version: newer, bytes: notAProgram, signature: sign(notAProgram, "not-a-program") };

    await start();
    await waitForTitle(`Version ${newer} is ready`);
    await app!.click("[data-testid=update-card-action]");
    await waitForTitle("Download failed");
    expect(app!.stderr.join("")).toContain("[updater] the package was refused: it is not a program (no ELF header)");
    expect(sha(readFileSync(installed))).toBe(sha(before));
    expect(readdirSync(installDir)).toEqual(["morvanith"]);
    await app!.close();
    app = null;
  }, 120_000);

  it("keeps the program when the new one cannot start: Installation failed, and the program stays", async () => {
    const before = readFileSync(installed);
    // A program of this machine, validly signed, that fails as soon as it runs.
    const broken = readFileSync("/bin/false");
    release = { version: newer, bytes: broken, signature: sign(broken, "broken") };

    await start();
    await waitForTitle(`Version ${newer} is ready`);
    await app!.click("[data-testid=update-card-action]");
    await waitForTitle("Installation failed", 60_000);
    expect(app!.stderr.join("")).toContain("[updater] the new program cannot start on this machine, so the installed one stays: it ended with status 1");
    expect(sha(readFileSync(installed))).toBe(sha(before));
    expect(readdirSync(installDir)).toEqual(["morvanith"]);
    await app!.close();
    app = null;
  }, 120_000);

  it("leaves a program file it may not write to the system's updates, and asks for none", async () => {
    const before = readFileSync(installed);
    release = { version: newer, bytes: before, signature: sign(before, "same") };
    chmodSync(installed, 0o555);
    try {
      await start();
      await new Promise((r) => setTimeout(r, 2_000));
      expect(await cardTitle()).toBeNull();
      expect(app!.stderr.join("")).toContain("is not the user's to replace; updates come with the system's packages");
      expect(app!.stderr.join("")).not.toContain("[updater] the package");
      await app!.close();
      app = null;
    } finally {
      chmodSync(installed, 0o755);
    }
  }, 120_000);

  it("installs a newer signed build: Version x is ready → Update → progress → Restart → the new program runs", async () => {
    const before = readFileSync(installed);
    const next = Buffer.concat([before, Buffer.from(`\nmorvanith test release ${newer}\n`)]);
    release = { version: newer, bytes: next, signature: sign(next, "next") };

    await start();
    await waitForTitle(`Version ${newer} is ready`);
    await app!.click("[data-testid=update-card-action]");
    await app!.waitFor(`return !!document.querySelector("[data-testid=update-card-percent]")`, [], 15_000);
    await shot("update-card-downloading-light");
    await app!.waitFor(`return document.querySelector("[data-testid=update-card-action]")?.textContent === "Restart"`, [], 60_000);
    expect(await cardTitle()).toBe(`Version ${newer} is ready`);
    await shot("update-card-restart-light");
    await setTheme("dark");
    await shot("update-card-restart-dark");

    const seen = await app!.executeSync<{ t: string | null; p: string | null }[]>(`return window.__cardSeen`);
    const percents = seen.filter((s) => s.t === "Downloading update..." && s.p !== null).map((s) => Number.parseInt(s.p!, 10));
    expect(percents.length).toBeGreaterThan(2);
    expect(percents).toEqual([...percents].sort((a, b) => a - b));
    expect(seen.map((s) => s.t)).toContain("Installing...");
    // On disk before the restart; the running program is still the old one.
    expect(sha(readFileSync(installed))).toBe(sha(next));
    expect(readdirSync(installDir)).toEqual(["morvanith"]);

    const pid = programPid();
    expect(readlinkSync(`/proc/${pid}/exe`)).toBe(`${installed} (deleted)`);
    // The window closes under the press, so the driver may not hear back: this
    // one press is made by the page a moment after the call returns.
    await app!.executeSync(`setTimeout(() => document.querySelector("[data-testid=update-card-action]").click(), 50)`).catch(() => {});
    // The same process, now running the new file.
    const until = Date.now() + 30_000;
    let exe = "";
    while (Date.now() < until) {
      try {
        exe = readlinkSync(`/proc/${pid}/exe`);
      } catch {
        exe = "gone";
      }
      if (exe === installed) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    expect(exe).toBe(installed);
    expect(sha(readFileSync(`/proc/${pid}/exe`))).toBe(sha(next));
    await app!.close();
    // Closing the session may already have ended it.
    if (existsSync(`/proc/${pid}`)) {
      try {
        process.kill(pid, "SIGTERM");
      } catch {
        // gone between the check and the signal
      }
    }
    app = null;
    // Gone before the next start, which would otherwise hand over to it.
    for (let i = 0; i < 150 && existsSync(`/proc/${pid}`); i++) await new Promise((r) => setTimeout(r, 100));
    if (existsSync(`/proc/${pid}`)) {
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // gone meanwhile
      }
    }

    // The new program opens the same database, closed in good order before
    // the restart: the frame comes up without the first-run welcome.
    release = null;
    app = await startProgram({ xdgDataHome: dataHome, binary: installed });
    await app.waitFor(`return !!document.querySelector("[data-title-bar]") && !document.getElementById("boot")`, [], 30_000);
    expect(await app.executeSync(`return !!document.querySelector("[data-welcome]")`)).toBe(false);
    expect(sha(readFileSync(`/proc/${programPid()}/exe`))).toBe(sha(next));
  }, 180_000);
});
