// A throw-away PostgreSQL cluster on a loopback port. PostgreSQL refuses to
// run as root, so under root the server programs run as the `postgres` user
// (Debian's package creates it) and the folder is handed to that user.
import { execFileSync, spawnSync } from "node:child_process";
import { chownSync, existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";

/** The folder of Debian's server programs, the newest installed version. */
export function postgresBinDir() {
  const root = "/usr/lib/postgresql";
  const versions = existsSync(root)
    ? readdirSync(root).filter((v) => /^\d+$/.test(v) && existsSync(join(root, v, "bin", "initdb"))).sort((a, b) => Number(b) - Number(a))
    : [];
  if (versions.length === 0) throw new Error("[stand-in] PostgreSQL server programs not found; run scripts/setup.sh");
  return join(root, versions[0], "bin");
}

/** A port the system just had free on 127.0.0.1. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = /** @type {import("node:net").AddressInfo} */ (s.address());
      s.close(() => resolve(port));
    });
  });
}

function asServerUser() {
  if (process.getuid?.() !== 0) return null;
  const id = spawnSync("id", ["-u", "postgres"], { encoding: "utf8" });
  if (id.status !== 0) throw new Error("[stand-in] running as root needs the postgres user; run scripts/setup.sh");
  const gid = spawnSync("id", ["-g", "postgres"], { encoding: "utf8" });
  return { uid: Number(id.stdout.trim()), gid: Number(gid.stdout.trim()) };
}

function run(bin, args, user) {
  const cmd = user ? "runuser" : bin;
  const argv = user ? ["-u", "postgres", "--", bin, ...args] : args;
  return execFileSync(cmd, argv, { stdio: ["ignore", "pipe", "pipe"], encoding: "utf8" });
}

/**
 * Creates and starts a cluster. `dir` keeps the data between runs when given
 * (created on first use); otherwise a temporary folder is used and removed by
 * stop().
 * @param {{ dir?: string, port?: number }} [options]
 */
export async function startCluster(options = {}) {
  const bin = postgresBinDir();
  const user = asServerUser();
  const temporary = !options.dir;
  const base = options.dir ?? mkdtempSync(join(tmpdir(), "morvanith-pg-"));
  const data = join(base, "data");
  const sockets = join(base, "sockets");
  const port = options.port ?? (await freePort());
  for (const d of [base, sockets]) {
    spawnSync("mkdir", ["-p", d]);
    if (user) chownSync(d, user.uid, user.gid);
  }
  if (!existsSync(join(data, "PG_VERSION"))) {
    spawnSync("mkdir", ["-p", data]);
    if (user) chownSync(data, user.uid, user.gid);
    run(join(bin, "initdb"), ["-D", data, "-U", "postgres", "--auth=trust", "--no-sync", "--encoding=UTF8", "--locale=C.UTF-8"], user);
    // Loopback only, and quick rather than durable: the cluster is a test bed.
    writeFileSync(
      join(data, "postgresql.auto.conf"),
      [
        "listen_addresses = '127.0.0.1'",
        "fsync = off",
        "synchronous_commit = off",
        "full_page_writes = off",
        "max_connections = 200",
        "",
      ].join("\n"),
    );
    if (user) chownSync(join(data, "postgresql.auto.conf"), user.uid, user.gid);
  }
  const log = join(base, "server.log");
  run(join(bin, "pg_ctl"), ["-D", data, "-l", log, "-w", "-t", "60", "-o", `-p ${port} -k ${sockets}`, "start"], user);
  let stopped = false;
  return {
    host: "127.0.0.1",
    port,
    user: "postgres",
    dir: base,
    /** A connection address for one database of the cluster. */
    url(database = "postgres") {
      return `postgres://postgres@127.0.0.1:${port}/${database}`;
    },
    stop() {
      if (stopped) return;
      stopped = true;
      try {
        run(join(bin, "pg_ctl"), ["-D", data, "-m", "immediate", "-w", "stop"], user);
      } finally {
        if (temporary) rmSync(base, { recursive: true, force: true });
      }
    },
  };
}
