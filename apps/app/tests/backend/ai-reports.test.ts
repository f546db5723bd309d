// Answer reports against the backend stand-in: the row carries its six
// fields, and a backend that fails or hangs opens the e-mail draft instead.
import { afterAll, beforeAll, describe, expect, it, vi } from "vitest";

const opened = vi.hoisted(() => [] as string[]);
vi.mock("@/platform/open-url", () => ({ openExternalUrl: (url: string) => void opened.push(url) }));

import { setBackendTarget } from "@/auth/client";
import { submitAiReport } from "@/agent/report";

import { startTestStandIn, type StandInHandle } from "../support/stand-in";

let standIn: StandInHandle;
const report = { reason: "wrong" as const, comment: "  The date is off.  ", prompt: "When is my run?", answer: "On **Sunday**.", model: "stand-in/small", appVersion: "0.1.6" };

beforeAll(async () => {
  standIn = await startTestStandIn();
});
afterAll(async () => {
  setBackendTarget(null);
  await standIn?.stop();
});

describe("submitAiReport", () => {
  it("stores one row with the six fields and no draft", async () => {
    setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
    expect(await submitAiReport(report)).toBe("sent");
    const rows = await standIn.pool.query("select reason, comment, prompt, answer, model, app_version from public.ai_reports");
    expect(rows.rows).toEqual([
      { reason: "wrong", comment: "The date is off.", prompt: "When is my run?", answer: "On **Sunday**.", model: "stand-in/small", app_version: "0.1.6" },
    ]);
    expect(opened).toEqual([]);
  });

  it("a refused row, or a backend that never answers, opens the draft", async () => {
    setBackendTarget({ url: standIn.url, key: standIn.publishableKey });
    expect(await submitAiReport({ ...report, reason: "nonsense" as never })).toBe("email");
    expect(opened.pop()).toMatch(/^mailto:.*\?subject=Agent%20answer%20report&body=The%20date%20is%20off\./);

    const { createServer } = await import("node:http");
    const silent = createServer(() => {});
    await new Promise<void>((r) => silent.listen(0, "127.0.0.1", r));
    setBackendTarget({ url: `http://127.0.0.1:${(silent.address() as { port: number }).port}`, key: standIn.publishableKey });
    const started = Date.now();
    expect(await submitAiReport(report, 300)).toBe("email");
    expect(Date.now() - started).toBeLessThan(5_000);
    expect(opened).toHaveLength(1);
    silent.closeAllConnections();
    silent.close();
  });
});
