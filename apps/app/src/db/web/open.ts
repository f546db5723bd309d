// Opening the browser build's database: the storage checks first, then the
// tab lock, a pending "start fresh", and finally the engine in its worker,
// which opens "morvanith.db" and migrates it. Each way this can fail ends as
// a `WebStorageUnavailableError` with its reason, or the error as it came.
import { WebStorageUnavailableError } from "@/db/errors";
import type { BatchStatement, BrowserConnection, BrowserDbHost, RunMethod } from "@/db/runner";
import { moveDatabaseAside } from "@/db/web/move-aside";
import {
  clearAutoRetries,
  holdDbLock,
  isOpenInAnotherTabError,
  isPrivateWindow,
  isUnreadableDatabaseError,
  requestPersistentStorage,
  takeStartFreshRequest,
  webStorageUnavailableReason,
} from "@/db/web/recovery";
import type { WorkerReply, WorkerRequest } from "@/db/web/worker-protocol";
import { wellFormedValue } from "@/lib/well-formed";

export const WEB_DB_NAME = "morvanith.db";

type Pending = { resolve: (rows: unknown[][]) => void; reject: (e: Error) => void };
type Request =
  | { op: "open"; name: string }
  | { op: "run"; sql: string; params: unknown[]; method: RunMethod }
  | { op: "batch"; statements: { sql: string; params: unknown[] }[]; transaction: boolean };

function toError(error: { name: string; message: string }): Error {
  const e = new Error(error.message);
  e.name = error.name;
  return e;
}

/** The worker and its numbered requests; replies come back in the order sent. */
function startWorker() {
  const worker = new Worker(new URL("./sqlite-worker.ts", import.meta.url), { type: "module", name: "morvanith-db" });
  const pending = new Map<number, Pending>();
  let next = 1;
  let broken: Error | null = null;
  worker.addEventListener("message", (event: MessageEvent<WorkerReply>) => {
    const reply = event.data;
    const waiter = pending.get(reply.id);
    if (!waiter) return;
    pending.delete(reply.id);
    if (reply.ok) waiter.resolve(reply.rows);
    else waiter.reject(toError(reply.error));
  });
  // A worker that cannot load (its script or the engine missing) fails every request.
  worker.addEventListener("error", (event) => {
    broken = new Error(`[db] the database worker failed: ${event.message || "it could not start"}`);
    for (const waiter of pending.values()) waiter.reject(broken);
    pending.clear();
  });
  return {
    request(message: Request): Promise<unknown[][]> {
      if (broken) return Promise.reject(broken);
      const id = next++;
      return new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject });
        worker.postMessage({ id, ...message } as WorkerRequest);
      });
    },
    terminate: () => worker.terminate(),
  };
}

async function open(): Promise<BrowserConnection> {
  const startFresh = takeStartFreshRequest();
  const reason = webStorageUnavailableReason();
  if (reason) throw new WebStorageUnavailableError(reason);
  if (await isPrivateWindow()) throw new WebStorageUnavailableError("private-window");
  if (!(await holdDbLock())) throw new WebStorageUnavailableError("open-in-another-tab");
  // The engine compiles while the files are moved; it touches no file before "open".
  const worker = startWorker();
  try {
    if (startFresh) {
      const backups = await moveDatabaseAside(WEB_DB_NAME);
      console.warn("[db] started fresh, backup kept:", backups);
    }
    await worker.request({ op: "open", name: WEB_DB_NAME });
  } catch (error) {
    worker.terminate();
    if (isOpenInAnotherTabError(error)) throw new WebStorageUnavailableError("open-in-another-tab");
    if (isUnreadableDatabaseError(error)) throw new WebStorageUnavailableError("database-unreadable");
    throw error;
  }
  clearAutoRetries();
  void requestPersistentStorage();
  const batch = (statements: readonly BatchStatement[], transaction: boolean) =>
    worker.request({ op: "batch", statements: statements.map((s) => ({ sql: s.sql, params: s.params.map(wellFormedValue) })), transaction }).then(() => undefined);
  return {
    run: async (sql, params, method) => {
      const rows = await worker.request({ op: "run", sql, params: params.map(wellFormedValue), method });
      if (method === "get") return { rows: rows[0] };
      return { rows };
    },
    batch: (statements) => batch(statements, false),
    transaction: (statements) => batch(statements, true),
  };
}

export const browserDbHost: BrowserDbHost = { kind: "browser", open };
