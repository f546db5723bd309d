// How long one agent answer keeps the real program's page from taking input:
// the longest time the page's script thread was busy (a 20 ms tick that could
// not run) while an answer streamed in and was drawn. In one run: a plain
// answer of 20,000 characters in a fresh conversation (the baseline), then an
// answer of 20,000 characters of space-less markup (`**a*`, `*_`) in a fresh
// conversation, the same up to the twentieth in that conversation, and a
// plain answer after all twenty. Budget: 200 ms per answer.
//
// It needs the agent's test build of the program (scripts/build-agent-test.sh),
// whose gateway is the local stand-in; without it the benchmark is skipped.
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { loadavg, tmpdir } from "node:os";
import path from "node:path";

import { describe, it } from "vitest";

import { startGatewayStandIn, textAnswer } from "../tests/support/gateway-stand-in";
import { buildDir, startProgram, type ProgramSession } from "../tests/support/webdriver";
import { passWelcome } from "../tests/support/welcome";
import { startDisplay } from "./support";

const agentBinary = path.join(`${buildDir}-agent`, "src/lib/morvanith");
const PORT = Number(process.env.MORVANITH_AGENT_TEST_PORT ?? 47813);
const KEY = "sk-or-v1-agent-bench-key";
const SIZE = 20_000;
const DENSE = 20;

const fill = (unit: string) => unit.repeat(Math.ceil(SIZE / unit.length)).slice(0, SIZE);
const PLAIN = fill("Plain words of an ordinary answer, read one after another. ");

async function keys(app: ProgramSession, text: string) {
  const actions: unknown[] = [];
  for (const ch of text) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
  await app.performActions([{ type: "key", id: "keyboard", actions }]);
}

async function pressButton(app: ProgramSession, label: string) {
  await app.clickFound(
    `const el = [...document.querySelectorAll("button")].find((e) => e.getAttribute("aria-label") === arguments[0] || e.textContent.trim().endsWith(arguments[0]));
     if (!el) throw new Error("no button " + arguments[0]); return el;`,
    [label],
  );
}

describe.skipIf(!existsSync(agentBinary))("agent answers in the real program", () => {
  it("blocks the page for how long per answer", async () => {
    const screen = await startDisplay(760);
    const gw = await startGatewayStandIn({ key: KEY, port: PORT });
    const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-agent-bench-"));
    let app: ProgramSession | null = null;
    try {
      app = await startProgram({ xdgDataHome: dataHome, binary: agentBinary, env: { DISPLAY: screen.display } });
      const page = app;
      await page.setWindowRect({ width: 1100, height: 720 });
      await passWelcome(page, 60_000);
      for (let i = 0; i < 5 && !(await page.executeSync<boolean>(`return location.pathname === "/agent"`)); i++) {
        await page.executeSync(`document.activeElement?.blur?.()`);
        await keys(page, "ga");
        await page.waitFor(`return location.pathname === "/agent"`, [], 3_000).catch(() => undefined);
      }
      await page.waitFor(`return !!document.querySelector("[data-testid=key-setup] input[type=password]")`, [], 15_000);
      await page.executeSync(`document.querySelector("[data-testid=key-setup] input[type=password]").focus()`);
      await keys(page, KEY);
      await pressButton(page, "Save key");
      await page.waitFor(`return !!document.querySelector("textarea[aria-label='Ask the agent...']")`, [], 15_000);

      /** The longest busy stretch of the page while one answer streams in and is drawn. */
      const answer = async (text: string): Promise<number> => {
        gw.script({ ...textAnswer(text, 10), gapMs: 5 });
        const before = await page.executeSync<number>(`return document.querySelectorAll("[data-role=assistant]").length`);
        await page.executeSync(
          `window.__gaps = { last: performance.now(), max: 0 }; window.__tick = setInterval(() => { const now = performance.now(); window.__gaps.max = Math.max(window.__gaps.max, now - window.__gaps.last); window.__gaps.last = now; }, 20);`,
        );
        await page.executeSync(`document.querySelector("textarea[aria-label='Ask the agent...']").focus()`);
        await keys(page, "Go\uE007");
        await page.waitFor(
          `return document.querySelectorAll("[data-role=assistant]").length > arguments[0] && !!document.querySelector("button[aria-label=Send]")`,
          [before],
          60_000,
        );
        // Two frames more: the last answer's layout and paint count too.
        await page.executeAsync(`const done = arguments[arguments.length - 1]; requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 50)));`);
        return page.executeSync<number>(`clearInterval(window.__tick); return window.__gaps.max;`);
      };

      const baseline = await answer(PLAIN);
      await pressButton(page, "Conversations");
      await pressButton(page, "New chat");
      const dense: number[] = [];
      for (let n = 0; n < DENSE; n++) dense.push(await answer(fill(n % 2 === 0 ? "**a*" : "*_")));
      const after = await answer(PLAIN);
      const load = loadavg()[0].toFixed(1);
      const line = (name: string, ms: number) =>
        console.log(
          `[bench] agent answer, ${name}: page blocked ${ms.toFixed(0)} ms at most (budget 200 ms; plain answer in a fresh conversation ${baseline.toFixed(0)} ms; load average ${load})`,
        );
      line("20 KB of dense markup in a fresh conversation", dense[0]);
      line(`20 KB of dense markup, the worst of answers 2–${DENSE}`, Math.max(...dense.slice(1)));
      line(`20 KB of dense markup, answer ${DENSE}`, dense[DENSE - 1]);
      line(`20 KB of plain text after ${DENSE} dense answers`, after);
      console.log(`[bench] agent answer, each of the ${DENSE} dense answers in turn: ${dense.map((ms) => ms.toFixed(0)).join(", ")} ms`);
    } finally {
      await app?.close();
      await gw.close();
      screen.xvfb?.kill();
      rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
    }
  }, 600_000);
});
