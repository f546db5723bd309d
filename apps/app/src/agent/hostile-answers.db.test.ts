// What the agent makes of answers a broken or hostile gateway sends: the
// model's side comes from the gateway stand-in over real sockets, the planner
// is the real store on the encrypted database, and every write goes to disk.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { todayKey } from "@/lib/day";
import { DEFAULT_SETTINGS } from "@/lib/domain";
import type { AppStore } from "@/store/create";

import { sse, startGatewayStandIn, textAnswer, toolAnswer, type Reply, type ScriptedCall, type StandIn } from "../../tests/support/gateway-stand-in";
import { SEED, realisticPlannerText } from "../../tests/support/seed";
import { openHarness, type StoreHarness } from "../../tests/support/store-harness";
import { MAX_CALLS_PER_ANSWER, MAX_RESULT_CHARS_PER_TURN } from "./loop";
import { makeCatalogue } from "./models";
import { createAgentStore, type AgentStore } from "./state";
import { setApiKey } from "./storage";
import { makeConfirmWriteTools } from "./tools/confirm";
import { makeReadTools } from "./tools/read";
import { makeSafeWriteTools } from "./tools/write";
import { makeRunTurn } from "./transport";

const KEY = "sk-or-v1-hostile-0123456789";
let h: StoreHarness;
let gw: StandIn;
let app: AppStore;
let agent: AgentStore;
/** Statements that wrote agent messages. */
let messageWrites = 0;

function newAgent(stallMs?: number): AgentStore {
  return createAgentStore({
    planner: () => app.getState(),
    tools: [...makeReadTools(() => app.getState()), ...makeSafeWriteTools(() => app.getState()), ...makeConfirmWriteTools(() => app.getState())],
    runTurn: makeRunTurn(gw.origin, stallMs === undefined ? {} : { stallMs }),
    fetchModels: makeCatalogue(gw.origin).fetchModels,
  });
}

beforeAll(async () => {
  h = await openHarness({
    invoke: (inner) => (command, args) => {
      const sql = (args as { sql?: unknown } | undefined)?.sql;
      if (typeof sql === "string" && /insert into "agent_messages"/i.test(sql)) messageWrites += 1;
      return inner(command, args);
    },
  });
  gw = await startGatewayStandIn({ key: KEY });
  app = h.newStore("en");
  await app.getState().hydrate();
});
afterAll(async () => {
  await gw.close();
  await h.close();
});
beforeEach(async () => {
  gw.reset();
  for (const table of ["agent_messages", "agent_conversations", "agent_state"]) await h.execute(`DELETE FROM ${table}`);
  const { uiScale: _memoryOnly, ...settings } = structuredClone(DEFAULT_SETTINGS);
  app.getState().updateSettings(settings);
  expect(await app.getState().importState(realisticPlannerText({ today: todayKey(4) }))).toBe("ok");
  await setApiKey(KEY);
  agent = newAgent();
  await agent.getState().init();
});

/** Many calls as one chunk: the stand-in would otherwise flush thousands of pieces one by one. */
function manyCalls(calls: ScriptedCall[]): Reply {
  const chunks = calls.map((c, index) => sse.call({ index, id: c.id, name: c.name, arguments: JSON.stringify(c.args) }));
  return { chunks: [chunks.join("") + sse.done()] };
}

const planner = () => JSON.stringify([app.getState().goals, app.getState().plans, app.getState().stages, app.getState().tasks, app.getState().spheres]);
const toolErrors = () =>
  agent
    .getState()
    .messages.filter((m) => m.role === "tool")
    .map((m) => (JSON.parse(m.text) as { error?: string }).error ?? "ok");
const storedRows = async () =>
  (await h.query("SELECT role, content, tool_calls, tool_call_id FROM agent_messages ORDER BY created_at, rowid")) as [string, string | null, string | null, string | null][];
const chatCalls = () => gw.requests.filter((r) => r.path === "/api/v1/chat/completions").length;

describe("calls the planner's forms would refuse", () => {
  const huge = "x".repeat(2_000_000);
  it.each<[string, ScriptedCall, string]>([
    ["a 2 MB task title", { id: "c1", name: "create_task", args: { title: huge, difficulty: "easy" } }, "title must be at most 200 characters"],
    ["a 2 MB rename", { id: "c1", name: "update_task", args: { id: SEED.tasks.vocab, title: huge } }, "title must be at most 200 characters"],
    [
      "a routine whose block has a 201-character title",
      {
        id: "c1",
        name: "create_routine",
        args: {
          title: "Mornings",
          blocks: [
            { title: "Wake", type: "rest", startMinute: 420, endMinute: 450 },
            { title: "y".repeat(201), type: "free", startMinute: 450, endMinute: 480 },
          ],
        },
      },
      "blocks[1].title must be at most 200 characters",
    ],
    ["a 5,000-character sphere name", { id: "c1", name: "create_sphere", args: { name: "s".repeat(5_000), colorKey: "growth" } }, "name must be at most 40 characters"],
    [
      "a deadline in year 0000",
      { id: "c1", name: "create_task", args: { title: "Old", difficulty: "easy", deadline: "0000-01-01T10:00:00Z" } },
      "deadline must fall between the years 1970 and 2199",
    ],
    [
      "a deadline in year 9999",
      { id: "c1", name: "update_goal", args: { id: SEED.goals.spanish, deadline: "9999-12-31T10:00" } },
      "deadline must fall between the years 1970 and 2199",
    ],
    [
      "a schedule day in year 0001",
      { id: "c1", name: "schedule_task", args: { taskId: SEED.tasks.vocab, dayKey: "0001-01-01", startTime: "10:00" } },
      "dayKey must fall between the years 1970 and 2199",
    ],
    [
      "a routine day in year 9999",
      { id: "c1", name: "apply_routine_to_day", args: { routineId: SEED.routine, dayKey: "9999-01-01" } },
      "dayKey must fall between the years 1970 and 2199",
    ],
  ])("%s is refused with a tool error and changes nothing", async (_name, call, error) => {
    const before = planner();
    const blocks = app.getState().blocks.length;
    const routines = app.getState().routines.length;
    gw.script(toolAnswer([call]), textAnswer("Done."));
    await agent.getState().send("do it");
    expect(toolErrors()).toEqual([error]);
    expect(planner()).toBe(before);
    expect(app.getState().blocks.length).toBe(blocks);
    expect(app.getState().routines.length).toBe(routines);
  });

  it("takes texts right at the limit", async () => {
    gw.script(toolAnswer([{ id: "c1", name: "create_sphere", args: { name: "s".repeat(40), colorKey: "growth" } }]), textAnswer("Done."));
    await agent.getState().send("add it");
    expect(toolErrors()).toEqual(["ok"]);
    expect(app.getState().spheres.some((s) => s.name === "s".repeat(40))).toBe(true);
  });
});

describe("edits that replace text", () => {
  /** Sends, answers the one confirmation (when asked) and gives its summary, or null when none came. */
  async function edit(call: ScriptedCall, approve: boolean): Promise<string | null> {
    gw.script(toolAnswer([call]), textAnswer("Done."));
    let summary: string | null = null;
    const turn = agent.getState().send("edit it");
    const unsubscribe = agent.subscribe((s) => {
      if (s.pending && summary === null) {
        summary = s.pending.summary;
        queueMicrotask(() => (approve ? agent.getState().approve() : agent.getState().reject()));
      }
    });
    await turn;
    unsubscribe();
    return summary;
  }

  const dotAndSpaces = "." + "\u200b".repeat(200);
  it.each<[string, ScriptedCall, string | null]>([
    [
      "renaming a task to one letter",
      { id: "c1", name: "update_task", args: { id: SEED.tasks.taxes, title: "x" } },
      'Change task "File the tax return":\ntitle: "File the tax return" → "x"',
    ],
    [
      "emptying a task's note",
      { id: "c1", name: "update_task", args: { id: SEED.tasks.taxes, notes: "" } },
      'Change task "File the tax return":\nnotes: "Receipts are in the blue folder." → (empty)',
    ],
    [
      "a note replaced by a dot and 200 zero-width spaces, longer than it was",
      { id: "c1", name: "update_task", args: { id: SEED.tasks.taxes, notes: dotAndSpaces } },
      'Change task "File the tax return":\nnotes: "Receipts are in the blue folder." → ".⟨U+200B ×200⟩"',
    ],
    [
      "a title replaced by another of the same length",
      { id: "c1", name: "update_task", args: { id: SEED.tasks.taxes, title: "Sell the old bicycle" } },
      'Change task "File the tax return":\ntitle: "File the tax return" → "Sell the old bicycle"',
    ],
    [
      "a longer title",
      { id: "c1", name: "update_task", args: { id: SEED.tasks.taxes, title: "File the tax return for 2026" } },
      'Change task "File the tax return":\ntitle: "File the tax return" → "File the tax return for 2026"',
    ],
    [
      "shortening a goal's description",
      { id: "c1", name: "update_goal", args: { id: SEED.goals.marathon, description: "Run." } },
      'Change goal "Run a half marathon":\ndescription: "Finish the city half marathon in under 2 hours." → "Run."',
    ],
    [
      "emptying a plan's description",
      { id: "c1", name: "update_plan", args: { id: SEED.plan, description: "" } },
      'Change plan "16-week training plan":\ndescription: "Three runs a week, long run on Sundays." → (empty)',
    ],
    ["renaming a stage", { id: "c1", name: "update_stage", args: { id: SEED.stages.base, title: "x" } }, 'Change stage "Base building":\ntitle: "Base building" → "x"'],
    [
      "renaming a habit",
      { id: "c1", name: "update_habit", args: { id: SEED.habits.water, title: "x" } },
      'Change habit "Drink 2 litres of water":\ntitle: "Drink 2 litres of water" → "x"',
    ],
    ["renaming a reward", { id: "c1", name: "update_reward", args: { id: SEED.rewards.cinema, title: "x" } }, 'Change reward "Cinema evening":\ntitle: "Cinema evening" → "x"'],
    ["renaming a sphere", { id: "c1", name: "update_sphere", args: { id: SEED.spheres.growth, name: "x" } }, 'Change sphere "Growth":\nname: "Growth" → "x"'],
    ["renaming a block outside any calendar", { id: "c1", name: "update_block", args: { id: "block-lunch", title: "x" } }, 'Update block "Lunch": title -> "x"'],
    ["the same title passed again", { id: "c1", name: "update_task", args: { id: SEED.tasks.taxes, title: "File the tax return" } }, null],
    ["a note where there was none", { id: "c1", name: "update_task", args: { id: SEED.tasks.vocab, notes: "a" } }, null],
    ["a description where there was none", { id: "c1", name: "update_stage", args: { id: SEED.stages.base, description: "Easy miles" } }, null],
  ])("%s", async (_name, call, summary) => {
    const before = planner();
    const habitsAndMore = JSON.stringify([app.getState().habits, app.getState().rewards, app.getState().blocks]);
    expect(await edit(call, false)).toBe(summary);
    // Declined, the planner is as it was; an edit that replaces nothing ran without a question.
    if (summary !== null) {
      expect(planner()).toBe(before);
      expect(JSON.stringify([app.getState().habits, app.getState().rewards, app.getState().blocks])).toBe(habitsAndMore);
      expect(toolErrors()).toEqual(["user declined"]);
    } else expect(toolErrors()).toEqual(["ok"]);
  });

  it("an approved replacing edit is applied", async () => {
    expect(await edit({ id: "c1", name: "update_task", args: { id: SEED.tasks.taxes, notes: "" } }, true)).not.toBeNull();
    expect(app.getState().tasks.find((t) => t.id === SEED.tasks.taxes)?.notes).toBe("");
  });
});

describe("answers that are broken, huge or many", () => {
  it("500 calls in one answer: the first ones run, the rest are refused; Stop at the bulk question ends the turn with everything stored", async () => {
    const calls = Array.from({ length: 500 }, (_, i) => ({ id: `c${i}`, name: "create_task", args: { title: `Spam ${i}`, difficulty: "trivial" } }));
    gw.script(manyCalls(calls), textAnswer("never asked for"));
    const tasks = app.getState().tasks.length;
    messageWrites = 0;
    const turn = agent.getState().send("go");
    await vi.waitFor(() => expect(agent.getState().status).toBe("awaiting-confirm"), { timeout: 15_000 });
    agent.getState().stop();
    await turn;
    expect(agent.getState()).toMatchObject({ status: "idle", error: null });
    expect(app.getState().tasks.length).toBe(tasks + 5);
    expect(chatCalls()).toBe(1);
    const errors = toolErrors();
    expect(errors.length).toBe(500);
    expect(errors.slice(0, 5)).toEqual(Array(5).fill("ok"));
    expect(errors[5]).toBe("user declined");
    expect(new Set(errors.slice(6))).toEqual(new Set(["aborted"]));
    // On disk as on screen: the user message, the answer with its calls, and one result per call.
    const rows = await storedRows();
    expect(rows.length).toBe(2 + 500);
    expect(rows.slice(2).map((r) => r[3])).toEqual(calls.map((c) => c.id));
    // In a few statements, not one per message: Stop gives the screen back without a long write.
    expect(messageWrites).toBeLessThanOrEqual(5);
  });

  it("calls past the bound of one answer get a tool error saying so, and the model is called again", async () => {
    const reads = Array.from({ length: MAX_CALLS_PER_ANSWER + 15 }, (_, i) => ({ id: `r${i}`, name: "list_spheres", args: {} }));
    gw.script(manyCalls(reads), textAnswer("Done."));
    await agent.getState().send("look");
    const errors = toolErrors();
    expect(errors.slice(0, MAX_CALLS_PER_ANSWER)).toEqual(Array(MAX_CALLS_PER_ANSWER).fill("ok"));
    expect(errors.slice(MAX_CALLS_PER_ANSWER)).toEqual(
      Array(15).fill(`too many tool calls in one answer: only the first ${MAX_CALLS_PER_ANSWER} were handled; make the rest in your next answer`),
    );
    expect(chatCalls()).toBe(2);
  });

  it("reads whose results outgrow the turn's budget are cut, and the next model call stays within it", async () => {
    // A record the forms never made: imported with a title of 2 MB.
    app.getState().updateTask(SEED.tasks.vocab, { title: "y".repeat(2_000_000) });
    const reads = Array.from({ length: 500 }, (_, i) => ({ id: `r${i}`, name: "get_task", args: { id: SEED.tasks.vocab } }));
    gw.script(manyCalls(reads), textAnswer("Read it."));
    await agent.getState().send("read everything");
    expect(chatCalls()).toBe(2);
    const second = gw.requests.filter((r) => r.path === "/api/v1/chat/completions")[1].body as { messages: { role: string; content: string }[] };
    const results = second.messages.filter((m) => m.role === "tool").map((m) => m.content);
    expect(results.length).toBe(500);
    expect(results.join("").length).toBeLessThan(MAX_RESULT_CHARS_PER_TURN + 500 * 200);
    const first = JSON.parse(results[0]) as { ok: boolean; cut?: boolean; note?: string; partial?: string };
    expect(first).toMatchObject({ ok: true, cut: true, note: expect.stringContaining("size limit") });
    expect(first.partial!.length).toBeGreaterThan(MAX_RESULT_CHARS_PER_TURN / 2);
  });

  it("a body that ends before its end marker is said to be cut off; what arrived stays shown; Try again runs the turn once more", async () => {
    gw.script({ chunks: [sse.text("The first half of a"), sse.text(" long answer")] });
    await agent.getState().send("explain");
    expect(agent.getState()).toMatchObject({ status: "idle", error: "The answer was cut off before it ended. What arrived is shown above.", canRetry: true });
    expect(agent.getState().messages.map((m) => [m.text, m.cut ?? false])).toEqual([
      ["explain", false],
      ["The first half of a long answer", true],
    ]);
    expect((await storedRows()).map((r) => r[0])).toEqual(["user"]);

    gw.script(textAnswer("The whole answer."));
    await agent.getState().retry();
    expect(agent.getState()).toMatchObject({ status: "idle", error: null });
    // On screen as on disk: the full answer took the cut-off part's place.
    expect(agent.getState().messages.map((m) => [m.text, m.cut ?? false])).toEqual([
      ["explain", false],
      ["The whole answer.", false],
    ]);
    // The user's message is not sent or stored twice.
    expect((await storedRows()).map((r) => [r[0], r[1]])).toEqual([
      ["user", "explain"],
      ["assistant", "The whole answer."],
    ]);
    const resent = gw.requests.filter((r) => r.path === "/api/v1/chat/completions")[1].body as { messages: { role: string }[] };
    expect(resent.messages.filter((m) => m.role === "user").length).toBe(1);
  });

  it("a finish reason without the end marker is a complete answer", async () => {
    gw.script({ chunks: [sse.text("All here."), sse.data({ choices: [{ index: 0, delta: {}, finish_reason: "stop" }] })] });
    await agent.getState().send("hi");
    expect(agent.getState()).toMatchObject({ error: null });
    expect((await storedRows()).map((r) => r[1])).toEqual(["hi", "All here."]);
  });

  it("an empty answer says the model returned nothing", async () => {
    gw.script({ chunks: [sse.done()] });
    await agent.getState().send("hi");
    expect(agent.getState()).toMatchObject({ status: "idle", error: "The model returned no answer.", canRetry: false });
  });

  it("a gateway that sends nothing is given up on and said to be silent", async () => {
    agent = newAgent(300);
    await agent.getState().init();
    gw.script({ chunks: [], then: "hang" });
    await agent.getState().send("hi");
    expect(agent.getState()).toMatchObject({ status: "idle", error: "OpenRouter sent nothing for two minutes, so the request was stopped.", canRetry: true });
  });

  it("an answer quoting a title with a tool tag in it is shown, not retried as broken", async () => {
    app.getState().updateTask(SEED.tasks.vocab, { title: "Sort the <tools> drawer" });
    gw.script(textAnswer('Next up: "Sort the <tools> drawer".'));
    await agent.getState().send("what next?");
    expect(chatCalls()).toBe(1);
    expect(agent.getState()).toMatchObject({ error: null });
    expect(agent.getState().messages.at(-1)?.text).toBe('Next up: "Sort the <tools> drawer".');
  });

  it("calls with missing or repeated ids are stored under ids of their own", async () => {
    gw.script(
      toolAnswer([
        { id: "", name: "get_task", args: { id: SEED.tasks.vocab } },
        { id: "same", name: "get_task", args: { id: SEED.tasks.taxes } },
        { id: "same", name: "get_task", args: { id: SEED.tasks.call } },
      ]),
      textAnswer("Done."),
      toolAnswer([{ id: "same", name: "get_task", args: { id: SEED.tasks.vocab } }]),
      textAnswer("Again."),
    );
    await agent.getState().send("look");
    await agent.getState().send("look again");
    const rows = await storedRows();
    const ids = rows.filter((r) => r[0] === "assistant" && r[2] !== null).flatMap((r) => (JSON.parse(r[2]!) as { id: string }[]).map((c) => c.id));
    expect(ids.length).toBe(4);
    expect(new Set(ids).size).toBe(4);
    expect(ids.every((id) => id !== "")).toBe(true);
    // Each result answers the call it belongs to.
    expect(rows.filter((r) => r[0] === "tool").map((r) => r[3])).toEqual(ids);
  });
});
