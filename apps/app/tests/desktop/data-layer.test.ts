// The data layer's contract once more, with every statement crossing the real
// program's page bridge: the adapter runs here, and each native command is
// called from inside the program's page through WebDriver.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { defineDataLayerContract, type ContractChannel } from "../support/data-layer-contract";
import { startProgram, type ProgramSession } from "../support/webdriver";

type Call = { cmd: string; args: Record<string, unknown>; resolve: (v: unknown) => void; reject: (e: unknown) => void };

/**
 * Sends the commands issued in one turn of the event loop as one script, in
 * which the page calls them back to back without awaiting — as the app's own
 * writers do. Separate WebDriver requests could overtake each other on their
 * way to the driver; one script per batch, one batch at a time, cannot.
 */
function pageChannel(app: ProgramSession): ContractChannel["invoke"] {
  let queue: Call[] = [];
  let sending: Promise<void> = Promise.resolve();
  let scheduled = false;

  const flush = () => {
    scheduled = false;
    const batch = queue;
    queue = [];
    sending = sending.then(async () => {
      try {
        const replies = await app.executeAsync<({ ok: true; value: unknown } | { ok: false; error: unknown })[]>(
          `const [calls, done] = arguments;
           const internals = window.__MORVANITH_INTERNALS__;
           Promise.all(calls.map(([cmd, args]) => internals.invoke(cmd, args).then(
             (value) => ({ ok: true, value }),
             (error) => ({ ok: false, error: typeof error === "string" ? error : { notAString: String(error) } }),
           ))).then(done);`,
          [batch.map((c) => [c.cmd, c.args])],
        );
        batch.forEach((call, i) => {
          const reply = replies[i];
          if (reply.ok) call.resolve(reply.value);
          else call.reject(reply.error);
        });
      } catch (error) {
        for (const call of batch) call.reject(error);
      }
    });
  };

  return (cmd, args = {}) =>
    new Promise((resolve, reject) => {
      queue.push({ cmd, args, resolve, reject });
      if (!scheduled) {
        scheduled = true;
        setImmediate(flush);
      }
    });
}

defineDataLayerContract("the real program", async () => {
  const home = mkdtempSync(join(tmpdir(), "morvanith-data-layer-"));
  const app = await startProgram({ xdgDataHome: home });
  return {
    invoke: pageChannel(app),
    async close() {
      await app.close();
      rmSync(home, { recursive: true, force: true, maxRetries: 10 });
    },
  };
});
