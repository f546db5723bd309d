// The writing tools end to end: the model's calls come from the gateway
// stand-in, the agent store asks the user through its pending request, and
// the planner is the real store on the encrypted database.
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { todayKey } from "@/lib/day";
import { DEFAULT_SETTINGS } from "@/lib/domain";
import type { AppStore } from "@/store/create";

import { startGatewayStandIn, textAnswer, toolAnswer, type StandIn } from "../../tests/support/gateway-stand-in";
import { SEED, realisticPlannerText } from "../../tests/support/seed";
import { openHarness, type StoreHarness } from "../../tests/support/store-harness";
import { makeCatalogue } from "./models";
import { createAgentStore, type AgentStore } from "./state";
import { setApiKey } from "./storage";
import { makeConfirmWriteTools } from "./tools/confirm";
import { makeReadTools } from "./tools/read";
import { makeSafeWriteTools } from "./tools/write";
import { makeRunTurn } from "./transport";

const KEY = "sk-or-v1-write-tools-0123456789";
let h: StoreHarness;
let gw: StandIn;
let app: AppStore;
let agent: AgentStore;

beforeAll(async () => {
  h = await openHarness();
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
  const { uiScale: _memoryOnly, ...settings } = structuredClone(DEFAULT_SETTINGS);
  app.getState().updateSettings(settings);
  expect(await app.getState().importState(realisticPlannerText({ today: todayKey(4) }))).toBe("ok");
  await setApiKey(KEY);
  agent = createAgentStore({
    planner: () => app.getState(),
    tools: [...makeReadTools(() => app.getState()), ...makeSafeWriteTools(() => app.getState()), ...makeConfirmWriteTools(() => app.getState())],
    runTurn: makeRunTurn(gw.origin),
    fetchModels: makeCatalogue(gw.origin).fetchModels,
  });
  await agent.getState().init();
});

/** Sends a message and answers each confirmation in turn; gives the requests the user saw. */
async function converse(text: string, answers: boolean[]) {
  const asked: { tool: string; summary: string; appliedSoFar: number }[] = [];
  const turn = agent.getState().send(text);
  for (const answer of answers) {
    await vi.waitFor(() => expect(agent.getState().status).toBe("awaiting-confirm"), { timeout: 15_000 });
    const { tool, summary, appliedSoFar } = agent.getState().pending!;
    asked.push({ tool, summary, appliedSoFar });
    if (answer) agent.getState().approve();
    else agent.getState().reject();
  }
  await turn;
  expect(agent.getState().status).toBe("idle");
  return asked;
}

const toolResults = () =>
  agent
    .getState()
    .messages.filter((m) => m.role === "tool")
    .map((m) => JSON.parse(m.text) as { ok: boolean; error?: string });
const snapshot = () => JSON.stringify([app.getState().goals, app.getState().plans, app.getState().stages, app.getState().tasks, app.getState().settings]);

describe("confirmations through the agent", () => {
  it("delete_goal asks with its summary; the nine items it removed make the next write ask too", async () => {
    gw.script(
      toolAnswer([
        { id: "c1", name: "delete_goal", args: { id: SEED.goals.marathon, mode: "unlink" } },
        { id: "c2", name: "create_task", args: { title: "Breathe", difficulty: "trivial" } },
      ]),
      textAnswer("Done."),
    );
    const asked = await converse("drop the marathon", [true, true]);
    expect(asked).toEqual([
      { tool: "delete_goal", summary: 'Delete goal "Run a half marathon" (its 4 tasks stay)', appliedSoFar: 0 },
      { tool: "create_task", summary: 'Create task: title "Breathe", difficulty "trivial"', appliedSoFar: 9 },
    ]);
    expect(app.getState().goals.some((g) => g.id === SEED.goals.marathon)).toBe(false);
    // Unlinked, the stage's tasks stay as loose tasks.
    expect(app.getState().tasks.find((t) => t.id === SEED.tasks.longRun)).toMatchObject({ stageId: null, goalId: null });
  });

  it("six tasks placed in one call are asked about first", async () => {
    const ids = [SEED.tasks.intervals, SEED.tasks.shoes, SEED.tasks.vocab, SEED.tasks.tutor, SEED.tasks.budget, SEED.tasks.taxes];
    gw.script(
      toolAnswer([{ id: "c1", name: "schedule_tasks", args: { items: ids.map((taskId, i) => ({ taskId, dayKey: "2026-05-04", startTime: `${8 + i}:00` })) } }]),
      textAnswer("Planned."),
    );
    const asked = await converse("plan monday", [true]);
    expect(asked.map((a) => a.tool)).toEqual(["schedule_tasks"]);
    expect(ids.map((id) => new Date(app.getState().tasks.find((t) => t.id === id)!.scheduledStart!).getHours())).toEqual([8, 9, 10, 11, 12, 13]);
  });

  it("a calendar block's change names the Google Calendar event", async () => {
    const calendar = app.getState().addCalendar({ name: "Work", colorKey: "career", googleCalendarId: "work@example.test" });
    const block = app.getState().addBlock({ start: "2026-05-01T08:00:00.000Z", end: "2026-05-01T09:00:00.000Z", type: "free", title: "Sync", calendarId: calendar.id });
    gw.script(toolAnswer([{ id: "c1", name: "update_block", args: { id: block.id, title: "Stand-up" } }]), textAnswer("Renamed."));
    expect((await converse("rename it", [true]))[0].summary).toBe('Update Google Calendar event "Sync": title -> "Stand-up"');
    expect(app.getState().blocks.find((b) => b.id === block.id)?.title).toBe("Stand-up");
  });

  it("settings show old and new values in their own order, and a declined change leaves everything as it was", async () => {
    const before = snapshot();
    gw.script(
      toolAnswer([{ id: "c1", name: "update_settings", args: { dayStartHour: 6, theme: "dark", escrow: { enabled: true, payoutPercent: 70 } } }]),
      textAnswer("As you wish."),
    );
    const asked = await converse("change my settings", [false]);
    expect(asked[0].summary).toBe(
      'Change settings: theme: "system" -> "dark"; dayStartHour: 4 -> 6; escrow: {"enabled":false,"payoutPercent":50} -> {"enabled":true,"payoutPercent":70}',
    );
    expect(toolResults()).toEqual([{ ok: false, error: "user declined" }]);
    expect(snapshot()).toBe(before);
  });
});
