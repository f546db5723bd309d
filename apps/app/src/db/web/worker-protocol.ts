// The messages between the page and the database worker, and the one rule
// for cells: they leave the worker in the shapes the desktop shell's
// commands give (numbers, text, null, blobs as lower-case hex), so that the
// page cannot tell the two engines apart.
import type { RunMethod } from "@/db/runner";

/** The engine's pool of files in the origin-private file system (its folder is "." + this name). */
export const POOL_NAME = "opfs-sahpool";

export type WorkerStatement = { sql: string; params: unknown[] };

/**
 * `batch` runs its statements inside the transaction the page opened;
 * with `transaction` set it opens and ends a transaction of its own. Either
 * way the whole list is one message, so nothing sent after it runs between
 * its statements. An entry that would begin, end or mark a transaction gets
 * the whole batch refused before any entry runs.
 */
export type WorkerRequest =
  | { id: number; op: "open"; name: string }
  | { id: number; op: "run"; sql: string; params: unknown[]; method: RunMethod }
  | { id: number; op: "batch"; statements: WorkerStatement[]; transaction: boolean };

export type WorkerReply = { id: number; ok: true; rows: unknown[][] } | { id: number; ok: false; error: { name: string; message: string } };

/** One result cell as the desktop shell would send it. */
export function toCell(value: unknown): string | number | null {
  if (value === null || value === undefined) return null;
  if (typeof value === "bigint") return Number(value);
  if (typeof value === "number") return Number.isFinite(value) ? value : null;
  if (typeof value === "string") return value;
  if (value instanceof Uint8Array) {
    let hex = "";
    for (const b of value) hex += b.toString(16).padStart(2, "0");
    return hex;
  }
  return String(value);
}
