// Node-side access to the real encrypted database for tests and benchmarks:
// spawns the `morvanith-dbcli` harness (the shell's own command bodies over
// stdin/stdout) in a throw-away data folder and offers the same `invoke` the
// page gets from the shell. Requests are written as they are issued and the
// harness answers them one at a time in arrival order, as the shell does.
import { spawn, type ChildProcessWithoutNullStreams } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

const repoRoot = resolve(dirname(fileURLToPath(import.meta.url)), "../../../..");

/** The native build folder: MORVANITH_BUILD_DIR, else the one `make` uses. */
export function buildDir(): string {
  return process.env.MORVANITH_BUILD_DIR ?? join(repoRoot, "build", "desktop");
}

export function dbcliPath(): string {
  return join(buildDir(), "tools", "morvanith-dbcli");
}

export function dbcliAvailable(): boolean {
  return existsSync(dbcliPath());
}

export interface DbCli {
  /** Resolves with the command's value, rejects with its plain error text. */
  invoke: (cmd: string, args?: Record<string, unknown>) => Promise<unknown>;
  /** The temporary XDG_DATA_HOME (and HOME) of this harness. */
  dataHome: string;
  /** What the harness wrote to standard error so far. */
  stderr: () => string;
  /** Ends the harness and removes its data folder (unless it was passed in). */
  close: () => Promise<void>;
}

export interface DbCliOptions {
  /** Reuse a data folder (kept on close); a fresh temporary one otherwise. */
  dataHome?: string;
}

export function startDbCli(options: DbCliOptions = {}): DbCli {
  const path = dbcliPath();
  if (!existsSync(path)) {
    throw new Error(`morvanith-dbcli not found at ${path}: build it (cmake --build <build> --target morvanith-dbcli) or set MORVANITH_BUILD_DIR`);
  }
  const ownsHome = options.dataHome === undefined;
  const dataHome = options.dataHome ?? mkdtempSync(join(tmpdir(), "morvanith-dbcli-"));
  const env: NodeJS.ProcessEnv = { ...process.env, XDG_DATA_HOME: dataHome, HOME: dataHome };
  // No session bus: the harness must never reach the developer's own keyring.
  delete env.DBUS_SESSION_BUS_ADDRESS;
  const child: ChildProcessWithoutNullStreams = spawn(path, [], { env, stdio: ["pipe", "pipe", "pipe"] });

  type Waiter = { resolve: (v: unknown) => void; reject: (e: unknown) => void };
  const waiting: Waiter[] = [];
  let stderr = "";
  let exited: string | null = null;

  child.stderr.setEncoding("utf8");
  child.stderr.on("data", (chunk: string) => (stderr += chunk));
  const lines = createInterface({ input: child.stdout });
  lines.on("line", (line) => {
    const waiter = waiting.shift();
    if (!waiter) return;
    let reply: { ok: boolean; value?: unknown; error?: string };
    try {
      reply = JSON.parse(line);
    } catch {
      waiter.reject(`unreadable reply from morvanith-dbcli: ${line.slice(0, 200)}`);
      return;
    }
    if (reply.ok) waiter.resolve(reply.value ?? null);
    else waiter.reject(reply.error ?? "");
  });
  const done = new Promise<void>((resolveDone) => {
    child.on("close", (code, signal) => {
      exited = `morvanith-dbcli exited (${signal ?? code})${stderr ? `: ${stderr.trim()}` : ""}`;
      for (const w of waiting.splice(0)) w.reject(new Error(exited));
      resolveDone();
    });
  });
  child.on("error", (error) => {
    exited = `morvanith-dbcli failed to start: ${error.message}`;
    for (const w of waiting.splice(0)) w.reject(new Error(exited));
  });

  return {
    dataHome,
    stderr: () => stderr,
    invoke(cmd, args = {}) {
      if (exited) return Promise.reject(new Error(exited));
      return new Promise((res, rej) => {
        waiting.push({ resolve: res, reject: rej });
        child.stdin.write(`${JSON.stringify({ cmd, args })}\n`);
      });
    },
    async close() {
      if (!exited) {
        child.stdin.end();
        await done;
      }
      if (ownsHome) rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
    },
  };
}
