#!/usr/bin/env node
// Starts PostgreSQL and the stand-in for trying accounts with the program:
//   node backend/stand-in/main.mjs [--port 54321] [--data DIR] [--confirm] [--token-seconds N]
// Data is kept in DIR (default: build/stand-in) between runs. Mail (sign-up
// confirmations, recovery and sign-in codes) is printed here.
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import pg from "pg";
import { startCluster } from "./cluster.mjs";
import { migrate, startStandIn } from "./server.mjs";

const args = process.argv.slice(2);
const opt = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const root = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
const dataDir = opt("--data", join(root, "build", "stand-in"));
const cluster = await startCluster({ dir: dataDir });
const admin = new pg.Client({ connectionString: cluster.url() });
await admin.connect();
const exists = (await admin.query("select 1 from pg_database where datname = 'morvanith'")).rowCount > 0;
if (!exists) await admin.query("create database morvanith");
await admin.end();
await migrate(cluster.url("morvanith"));
const standIn = await startStandIn({
  databaseUrl: cluster.url("morvanith"),
  port: Number(opt("--port", "54321")),
  secretFile: join(dataDir, "jwt-secret"),
  settings: { autoConfirm: !args.includes("--confirm"), accessTokenSeconds: Number(opt("--token-seconds", "3600")) },
  log: (line) => console.log(line),
});
const shown = new Set();
setInterval(() => {
  for (const m of standIn.outbox) {
    if (shown.has(m)) continue;
    shown.add(m);
    console.log(`[mail] to ${m.to}: ${m.text}`);
  }
}, 500).unref();
console.log(`[stand-in] ${standIn.url} (publishable key ${standIn.publishableKey}); database on port ${cluster.port}`);
const stop = async () => {
  await standIn.close().catch(() => {});
  cluster.stop();
  process.exit(0);
};
process.on("SIGINT", stop);
process.on("SIGTERM", stop);
