/**
 * The agent screen in the real program on its encrypted database, with the
 * model gateway played by the local stand-in. Only a test build may talk to
 * a loopback gateway, so this suite runs the build that
 * scripts/build-agent-test.sh makes beside the ordinary one. Screenshots go
 * to test-output/desktop.
 */
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";

import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { MAX_RUNS } from "@/agent/markdown";

import { errorAnswer, startGatewayStandIn, textAnswer, toolAnswer, type StandIn } from "../support/gateway-stand-in";
import { SEED, loadSeedIntoProgram } from "../support/seed";
import { buildDir, startProgram, type ProgramSession } from "../support/webdriver";
import { passWelcome } from "../support/welcome";
import { WINDOW_RECT_SCRIPT } from "../support/window-rect";

const agentBinary = path.join(`${buildDir}-agent`, "src/lib/morvanith");
const PORT = Number(process.env.MORVANITH_AGENT_TEST_PORT ?? 47813);
const KEY = "sk-or-v1-agent-screen-test-key";
const outDir = fileURLToPath(new URL("../../test-output/desktop/", import.meta.url));
const dataHome = mkdtempSync(path.join(tmpdir(), "morvanith-agent-"));
const dataDir = path.join(dataHome, "com.hestrovale.morvanith", "morvanith");

let app: ProgramSession;
let gw: StandIn;

async function start(env: Record<string, string> = {}) {
  app = await startProgram({ xdgDataHome: dataHome, binary: agentBinary, env });
  await passWelcome(app);
  await app.setWindowRect({ width: 1100, height: 720 });
  await app.executeSync(`document.activeElement?.blur?.()`);
}

/** "g a" opens the agent; pressed again while the page is still settling after a start. */
async function openAgent() {
  for (let i = 0; i < 5; i++) {
    await app.executeSync(`document.activeElement?.blur?.()`);
    await typeKeys("ga");
    if (
      await app.waitFor(`return location.pathname === "/agent"`, [], 3_000).then(
        () => true,
        () => false,
      )
    )
      return;
  }
  throw new Error("the agent screen did not open");
}

async function typeKeys(text: string) {
  const actions: unknown[] = [];
  for (const ch of text) actions.push({ type: "keyDown", value: ch }, { type: "keyUp", value: ch });
  await app.performActions([{ type: "key", id: "keyboard", actions }]);
}

const click = (selector: string) => app.click(selector);
const clickText = (text: string) =>
  app.clickFound(
    `const el = [...document.querySelectorAll("button, [role=button], [role=option]")].find((e) => e.textContent.trim() === arguments[0] || e.getAttribute("aria-label") === arguments[0]);
     if (!el) throw new Error("no button " + arguments[0]); return el;`,
    [text],
  );
const waitText = (text: string, timeout = 15_000) => app.waitFor(`return document.body.innerText.includes(arguments[0])`, [text], timeout);
const focus = (selector: string) => app.executeSync(`document.querySelector(arguments[0]).focus()`, [selector]);

async function shot(name: string) {
  // Opening animations and the list's smooth scroll to its end finish first.
  await app
    .waitFor(
      `const list = document.querySelector("[data-testid=agent-messages]");
       return document.getAnimations().every((a) => a.playState !== "running") && (!list || list.scrollTop + list.clientHeight >= list.scrollHeight - 2);`,
      [],
      5_000,
    )
    .catch(() => undefined);
  mkdirSync(outDir, { recursive: true });
  writeFileSync(path.join(outDir, `${name}.png`), await app.screenshot());
}

async function send(text: string) {
  await focus("textarea[aria-label='Ask the agent...']");
  await typeKeys(text);
  await typeKeys("\uE007");
}

/** A real mouse press in the middle of the button that reads `text` (after its icon) or is labelled so. */
async function pressText(text: string) {
  const rect = await app.executeSync<{ left: number; top: number; right: number; bottom: number }>(
    `${WINDOW_RECT_SCRIPT} const el = [...document.querySelectorAll("button, [role=button]")].find((e) => e.getAttribute("aria-label") === arguments[0] || e.textContent.trim().endsWith(arguments[0]));
     if (!el) throw new Error("no button " + arguments[0]); el.scrollIntoView({ block: "center" }); return windowRect(el);`,
    [text],
  );
  const x = Math.round((rect.left + rect.right) / 2);
  const y = Math.round((rect.top + rect.bottom) / 2);
  await app.performActions([
    {
      type: "pointer",
      id: "mouse",
      parameters: { pointerType: "mouse" },
      actions: [
        { type: "pointerMove", x, y, origin: "viewport" },
        { type: "pointerDown", button: 0 },
        { type: "pointerUp", button: 0 },
      ],
    },
  ]);
}

const deletedAt = async (id: string) => ((await app.invoke("db_query", { sql: "SELECT deleted_at FROM tasks WHERE id = ?", params: [id] })) as { value: unknown[][] }).value[0][0];

describe.skipIf(!existsSync(agentBinary))("the agent screen", () => {
  beforeAll(async () => {
    gw = await startGatewayStandIn({ key: KEY, port: PORT });
    await start();
    mkdirSync(dataDir, { recursive: true });
    await loadSeedIntoProgram(app, dataDir);
    await openAgent();
    await app.waitFor(`return !!document.querySelector("[data-testid=key-setup]")`, [], 15_000);
  }, 120_000);

  afterAll(async () => {
    await app?.close();
    await gw?.close();
    rmSync(dataHome, { recursive: true, force: true, maxRetries: 10 });
  });

  it("a key is checked with the gateway and opens the chat", async () => {
    await shot("agent-key-light");
    await focus("input[type=password]");
    await typeKeys("sk-or-v1-wrong");
    await clickText("Save key");
    await waitText("That key was rejected. Check it and try again.");
    await app.executeSync(`const f = document.querySelector("input[type=password]"); f.select();`);
    await typeKeys(`  ${KEY} `);
    await clickText("Save key");
    await app.waitFor(`return !!document.querySelector("textarea[aria-label='Ask the agent...']")`, [], 15_000);
    await waitText("Ask the agent anything");
    await shot("agent-empty-light");
  });

  it("streams a formatted answer and shows the tools the agent used", async () => {
    gw.script(toolAnswer([{ id: "c1", name: "list_tasks", args: {} }]), textAnswer("Here is your **plan**:\n\n1. Long run\n2. Call mum\n\n`08:00` start *early*.", 6));
    await send("Plan my day");
    await app.waitFor(`return [...document.querySelectorAll("strong")].some((e) => e.textContent === "plan")`, [], 15_000);
    await waitText("Copy");
    expect(await app.executeSync(`return document.querySelector("[data-tool=list_tasks] > span:last-child")?.textContent`)).toBe("List tasks");
    expect(await app.executeSync(`return [...document.querySelectorAll("[role=listitem] > span:first-child")].map((e) => e.textContent)`)).toEqual(["1.", "2."]);
    await shot("agent-answer-light");
  });

  it("a change waits for the card: rejected and stopped change nothing, approved deletes", async () => {
    const id = SEED.tasks.shoes;
    gw.script(toolAnswer([{ id: "d1", name: "delete_task", args: { id } }]), textAnswer("Kept it."));
    await send("Delete the shoes task");
    await app.waitFor(`return !!document.querySelector("[data-confirm=delete_task]")`, [], 15_000);
    await waitText('Delete task "Buy new running shoes"');
    await shot("agent-confirm-light");
    await clickText("Reject");
    await waitText("Kept it.");
    expect(await deletedAt(id)).toBeNull();

    gw.script(toolAnswer([{ id: "d2", name: "delete_task", args: { id } }]));
    await send("Delete it after all");
    await app.waitFor(`return !!document.querySelector("[data-confirm=delete_task]")`, [], 15_000);
    await clickText("Stop");
    await app.waitFor(`return !document.querySelector("[data-confirm]") && !!document.querySelector("button[aria-label=Send]")`, [], 15_000);
    expect(await deletedAt(id)).toBeNull();

    gw.script(toolAnswer([{ id: "d3", name: "delete_task", args: { id } }]), textAnswer("Deleted."));
    await send("Yes, delete it");
    await app.waitFor(`return !!document.querySelector("[data-confirm=delete_task]")`, [], 15_000);
    await clickText("Approve");
    await waitText("Deleted.");
    await app.waitFor(`return true`);
    const until = Date.now() + 10_000;
    while ((await deletedAt(id)) === null && Date.now() < until) await new Promise((r) => setTimeout(r, 100));
    expect(await deletedAt(id)).not.toBeNull();
  });

  it("a question's option is sent as the next message, and a failed call shows its error line", async () => {
    gw.script(toolAnswer([{ id: "q1", name: "ask_user", args: { question: "Which day?", options: ["Monday", "Tuesday"] } }]));
    await send("Plan the week");
    await waitText("Which day?");
    await shot("agent-choice-light");
    const before = gw.requests.length;
    gw.script(textAnswer("Monday it is."));
    await clickText("Tuesday");
    await waitText("Monday it is.");
    const body = gw.requests.slice(before).find((r) => r.path === "/api/v1/chat/completions")!.body as { messages: { role: string; content: string }[] };
    expect(body.messages.at(-1)).toMatchObject({ role: "user", content: "Tuesday" });

    gw.script(errorAnswer(500, "upstream exploded"));
    await send("One more thing");
    await app.waitFor(`return !!document.querySelector("[role=alert]")`, [], 15_000);
    await shot("agent-error-light");
  });

  it("the model picker lists the gateway's models and stores the choice", async () => {
    await click("[data-model-picker] > button");
    await waitText("Stand-in Large");
    await shot("agent-models-light");
    await clickText("Stand-in Large");
    await app.waitFor(`return document.querySelector("[data-model-picker] > button").textContent.includes("Stand-in Large")`, [], 10_000);
  });

  it("after a restart in the dark theme the conversations and the key are still there", async () => {
    await app.close();
    await start({ GTK_THEME: "Adwaita:dark" });
    await openAgent();
    await app.waitFor(`return !!document.querySelector("textarea[aria-label='Ask the agent...']")`, [], 15_000);
    await clickText("Conversations");
    await app.waitFor(`return document.querySelectorAll("[data-conversation]").length >= 1`, [], 10_000);
    await click("[data-conversation]");
    await waitText("Which day?");
    await shot("agent-conversation-dark");
    gw.script(toolAnswer([{ id: "d4", name: "delete_goal", args: { id: SEED.goals.spanish, mode: "unlink" } }]));
    await send("Drop Spanish");
    await app.waitFor(`return !!document.querySelector("[data-confirm=delete_goal]")`, [], 15_000);
    await shot("agent-confirm-dark");
    await clickText("Reject");
    await clickText("Change API key");
    await waitText("Current key");
    await shot("agent-key-dark");
  });

  it("a 200 KB answer of unclosed emphasis streams without freezing the screen, and the bubble draws a bounded part", async () => {
    // The previous case left the key card open over the chat.
    await pressText("Cancel");
    await app.waitFor(`return !document.querySelector("[data-testid=key-setup]")`, [], 10_000);
    if (!(await app.executeSync(`return !!document.querySelector("[data-testid=conversation-list]")`))) await pressText("Conversations");
    await pressText("New chat");
    const text = "*a ".repeat(70_000);
    gw.script({ ...textAnswer(text, 400), gapMs: 5 });
    // The page's own clock: a frozen script thread shows as a long gap between ticks.
    await app.executeSync(
      `window.__gaps = { last: performance.now(), max: 0 }; window.__tick = setInterval(() => { const now = performance.now(); window.__gaps.max = Math.max(window.__gaps.max, now - window.__gaps.last); window.__gaps.last = now; }, 20);`,
    );
    await send("Stress the renderer");
    await app.waitFor(`return !!document.querySelector("[data-testid=answer-cut]") && !!document.querySelector("button[aria-label=Send]")`, [], 60_000);
    const maxGap = await app.executeSync<number>(`clearInterval(window.__tick); return window.__gaps.max;`);
    // Generous against a loaded machine: parsing the whole text on every piece blocked for many seconds.
    expect(maxGap).toBeLessThan(2_000);
    expect(await app.executeSync<number>(`return document.querySelector("[data-testid=agent-messages]").innerText.length`)).toBeLessThan(40_000);
    await shot("agent-long-answer-dark");
  }, 120_000);

  it("twenty answers of dense markup each draw a bounded number of runs, and none of them or a plain answer after them blocks the page", async () => {
    await pressText("New chat");
    await app.executeSync(
      `window.__gaps = { last: performance.now(), max: 0 }; window.__tick = setInterval(() => { const now = performance.now(); window.__gaps.max = Math.max(window.__gaps.max, now - window.__gaps.last); window.__gaps.last = now; }, 20);`,
    );
    for (let n = 0; n < 20; n++) {
      const unit = n % 2 === 0 ? "**a*" : "*_";
      gw.script({ ...textAnswer(unit.repeat(20_000 / unit.length), 10), gapMs: 5 });
      await send(`Dense ${n}`);
      await app.waitFor(
        `return document.querySelectorAll("[data-role=assistant]").length === arguments[0] && !!document.querySelector("button[aria-label=Send]")`,
        [n + 1],
        30_000,
      );
    }
    gw.script(textAnswer("Plain words after all that.", 4));
    await send("And now?");
    await waitText("Plain words after all that.");
    await app.waitFor(`return !!document.querySelector("button[aria-label=Send]")`, [], 15_000);
    const maxGap = await app.executeSync<number>(`clearInterval(window.__tick); return window.__gaps.max;`);
    const drawn = await app.executeSync<number[]>(
      `return [...document.querySelectorAll("[data-role=assistant]")].map((b) => b.querySelectorAll("strong, em, code, [role=listitem]").length)`,
    );
    expect(drawn.length).toBe(21);
    expect(Math.max(...drawn)).toBeLessThanOrEqual(MAX_RUNS);
    // What is past the bound is there as the characters written.
    expect(await app.executeSync(`return [...document.querySelectorAll("[data-role=assistant] [data-plain-rest]")].map((e) => e.textContent.length)`)).toEqual(
      Array(20).fill(20_000),
    );
    // A word longer than the line breaks inside its bubble: nothing reaches past the conversation.
    expect(
      await app.executeSync(
        `const list = document.querySelector("[data-testid=agent-messages]"); const edge = list.getBoundingClientRect().right; return [...list.querySelectorAll("[data-role]")].every((b) => b.getBoundingClientRect().right <= edge + 1) && list.scrollWidth <= list.clientWidth;`,
      ),
    ).toBe(true);
    // Bubbles out of view are kept out of each new answer's layout.
    expect(await app.executeSync(`return getComputedStyle(document.querySelector("[data-role=assistant]").parentElement).contentVisibility`)).toBe("auto");
    // Generous against a loaded machine: the page froze for seconds per answer, and longer the more such answers it held; the figure is `make bench`'s.
    expect(maxGap).toBeLessThan(1_500);
    await shot("agent-dense-answers-dark");

    // Reopened, with most bubbles out of view, the conversation still lands on its real end.
    const openRow = (title: string) =>
      app.clickFound(
        `const row = [...document.querySelectorAll("[data-conversation]")].find((e) => e.textContent.includes(arguments[0])); if (!row) throw new Error("no row " + arguments[0]); return row;`,
        [title],
      );
    await openRow("Plan my day");
    await waitText("Which day?");
    await openRow("Dense 0");
    await app.waitFor(
      `const list = document.querySelector("[data-testid=agent-messages]"); const last = [...list.querySelectorAll("[data-role=assistant]")].at(-1);
       return !!last && last.textContent.includes("Plain words after all that.") && list.scrollTop + list.clientHeight >= list.scrollHeight - 2 && last.getBoundingClientRect().bottom <= list.getBoundingClientRect().bottom + 1;`,
      [],
      15_000,
    );
    await pressText("New chat");
  }, 240_000);

  it("a key rejected mid-conversation says so on the key card and keeps the conversation in view", async () => {
    gw.script(textAnswer("Sure, here is the week."), errorAnswer(401, "No auth credentials found"));
    await send("Plan my week");
    await waitText("Sure, here is the week.");
    await send("And the weekend?");
    await app.waitFor(`return !!document.querySelector("[data-testid=key-rejected]")`, [], 15_000);
    await waitText("The API key was rejected. Enter it again.");
    // The conversation stays: what was said and the composer are on screen beside the key card.
    await waitText("Sure, here is the week.");
    await waitText("And the weekend?");
    await shot("agent-key-rejected-dark");
    // On disk the key is marked, so a restart would not send it again.
    const marked = (await app.invoke("db_query", { sql: "SELECT COUNT(*) FROM agent_state WHERE key = 'openrouter_key_rejected'", params: [] })) as { value: unknown[][] };
    expect(marked.value[0][0]).toBe(1);

    await focus("[data-testid=key-setup] input[type=password]");
    await typeKeys(KEY);
    await pressText("Save key");
    await app.waitFor(`return !document.querySelector("[data-testid=key-rejected]")`, [], 15_000);
    gw.script(textAnswer("Weekend: rest."));
    await send("And the weekend?");
    await waitText("Weekend: rest.");
  });
});
