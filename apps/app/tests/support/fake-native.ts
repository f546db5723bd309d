// A scripted stand-in for the native commands, for tests that check which
// statements the data layer sends. What the database does with them is
// tested against the real one (`*.contract.test.ts`).
import type { DbCommand, NativeInvoke } from "@/db/runner";

export interface SentCommand {
  cmd: DbCommand;
  args: Record<string, unknown>;
}

export interface FakeNative {
  invoke: NativeInvoke;
  sent: SentCommand[];
  /** Replies to `db_query` in order; an Error or string entry rejects. */
  queryReplies: unknown[];
  /** Makes the next commands wait until `release` is called. */
  hold(): void;
  release(): void;
  /** Makes every command whose SQL contains `marker` reject with `text`. */
  failWhen(marker: string, text: string): void;
}

export function fakeNative(): FakeNative {
  const sent: SentCommand[] = [];
  const queryReplies: unknown[] = [];
  const failures: [string, string][] = [];
  let gate: Promise<void> | null = null;
  let open: (() => void) | null = null;
  const fake: FakeNative = {
    sent,
    queryReplies,
    invoke: async (cmd, args) => {
      sent.push({ cmd, args });
      if (gate) await gate;
      const sql = typeof args.sql === "string" ? args.sql : "";
      const failure = failures.find(([m]) => sql.includes(m));
      if (failure) throw failure[1];
      if (cmd !== "db_query") return null;
      const reply = queryReplies.length ? queryReplies.shift() : [];
      if (reply instanceof Error || typeof reply === "string") throw reply;
      return reply;
    },
    hold() {
      gate = new Promise((r) => (open = r));
    },
    release() {
      open?.();
      gate = null;
    },
    failWhen(marker, text) {
      failures.push([marker, text]);
    },
  };
  return fake;
}
