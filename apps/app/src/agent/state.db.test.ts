import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import type { AppStore } from "@/store/create";
import { openHarness, type StoreHarness } from "../../tests/support/store-harness";

import { errorAnswer, startGatewayStandIn, textAnswer, toolAnswer, type StandIn } from "../../tests/support/gateway-stand-in";
import { makeCatalogue } from "./models";
import { createAgentStore, sendFromScreen, type AgentStore } from "./state";
import { DEFAULT_MODEL, INTERRUPTED_RESULT, appendMessage, createConversation, setApiKey, setModel } from "./storage";
import { askUserTool } from "./tools/ask-user";
import { makeReadTools } from "./tools/read";
import { makeRunTurn } from "./transport";
import { fail, ok, type AgentTool } from "./types";

const KEY = "sk-or-v1-secret-key-0123456789";
let h: StoreHarness;
let gw: StandIn;
let app: AppStore;
let agent: AgentStore;
let logged: unknown[][];

// A writing tool that always asks first, to drive the confirmation path.
const confirmTool: AgentTool = { name: "delete_everything", description: "test", schema: { type: "object", properties: {} }, risk: "confirm", run: () => ok({ done: true }) };
const brokenTool: AgentTool = { name: "list_broken", description: "test", schema: { type: "object", properties: {} }, risk: "safe", run: () => fail("nope") };

function newAgent(runTurn = makeRunTurn(gw.origin)): AgentStore {
  return createAgentStore({
    planner: () => app.getState(),
    tools: [...makeReadTools(() => app.getState()), confirmTool, brokenTool, askUserTool],
    runTurn,
    fetchModels: makeCatalogue(gw.origin).fetchModels,
  });
}

beforeAll(async () => {
  h = await openHarness();
  gw = await startGatewayStandIn({ key: KEY });
  app = h.newStore();
  await app.getState().hydrate();
});
afterAll(async () => {
  await gw.close();
  await h.close();
});
beforeEach(async () => {
  gw.reset();
  for (const table of ["agent_messages", "agent_conversations", "agent_state"]) await h.execute(`DELETE FROM ${table}`);
  await setApiKey(KEY);
  app.setState({ locale: "en" });
  agent = newAgent();
  await agent.getState().init();
  logged = [];
  for (const level of ["log", "info", "warn", "error", "debug"] as const) {
    vi.spyOn(console, level).mockImplementation((...args: unknown[]) => void logged.push(args));
  }
});
afterEach(() => {
  vi.restoreAllMocks();
  // Nothing the store or its parts wrote to the console may carry the key.
  for (const line of logged) expect(line.map((a) => (a instanceof Error ? `${a.message} ${a.stack}` : (JSON.stringify(a) ?? String(a)))).join(" ")).not.toContain(KEY);
});

const chatCalls = () => gw.requests.filter((r) => r.path === "/api/v1/chat/completions").length;
const storedRows = () => h.query("SELECT role, content, tool_call_id FROM agent_messages ORDER BY created_at, rowid");

describe("send", () => {
  it("stores the conversation and its messages, and lists it at the top while the answer streams", async () => {
    await createConversation("older");
    let listedDuringTurn: string[] = [];
    gw.respond(() => {
      listedDuringTurn = agent.getState().conversations.map((c) => c.title);
      // Pieces apart in time: the screen joins those of one frame.
      return { ...textAnswer("<think>hmm</think>Hello there, planner!", 4), gapMs: 40 };
    });
    const pieces: string[] = [];
    const unsubscribe = agent.subscribe((s) => {
      const last = s.messages.at(-1);
      if (last?.role === "assistant") pieces.push(last.text);
    });
    await agent.getState().send("  Plan   my\nweek ", "12h");
    unsubscribe();
    const s = agent.getState();
    expect(s.status).toBe("idle");
    expect(s.error).toBeNull();
    expect(listedDuringTurn[0]).toBe("Plan my week");
    expect(s.conversations.map((c) => c.title)).toEqual(["Plan my week", "older"]);
    expect(s.messages.map((m) => [m.role, m.text])).toEqual([
      ["user", "  Plan   my\nweek "],
      ["assistant", "Hello there, planner!"],
    ]);
    // One entry grew piece by piece before the cleaned text replaced it.
    expect(new Set(pieces).size).toBeGreaterThan(2);
    expect(await storedRows()).toEqual([
      ["user", "  Plan   my\nweek ", null],
      ["assistant", "Hello there, planner!", null],
    ]);
    const sent = gw.requests[0].body as { messages: { role: string; content: string }[] };
    expect(sent.messages[0].role).toBe("system");
    expect(sent.messages[0].content).toContain("The user shows clock times as 12-hour");
    expect(sent.messages[0].content).not.toContain(KEY);
  });

  it("ignores a second send while a turn runs", async () => {
    gw.script({ ...textAnswer("first"), gapMs: 30 });
    const first = agent.getState().send("one");
    await agent.getState().send("two");
    await first;
    expect(agent.getState().messages.map((m) => m.text)).toEqual(["one", "first"]);
    expect(chatCalls()).toBe(1);
  });

  it("without a key shows the no-key text, creates nothing and stays idle", async () => {
    await agent.getState().forgetKey();
    await agent.getState().send("hi");
    expect(agent.getState()).toMatchObject({ status: "idle", error: "Set an OpenRouter API key first.", keyState: "missing", conversationId: null });
    expect(await h.query("SELECT count(*) FROM agent_conversations")).toEqual([[0]]);
    expect(chatCalls()).toBe(0);
  });

  it("shows a tool call once handled, with its name, success and arguments, and an ask_user card", async () => {
    gw.script(
      toolAnswer([
        { id: "c1", name: "list_tasks", args: { status: "open" } },
        { id: "c2", name: "list_broken", args: {} },
      ]),
      toolAnswer([{ id: "c3", name: "ask_user", args: { question: "Which one?", options: ["A", "B"] } }]),
    );
    await agent.getState().send("show my tasks");
    const tools = agent.getState().messages.filter((m) => m.role === "tool");
    expect(tools.map((m) => [m.toolName, m.toolOk, m.toolArgs])).toEqual([
      ["list_tasks", true, '{"status":"open"}'],
      ["list_broken", false, "{}"],
      ["ask_user", true, '{"question":"Which one?","options":["A","B"]}'],
    ]);
    expect(tools[2].choices).toEqual({ question: "Which one?", options: ["A", "B"] });
    expect((await storedRows()).map((r) => [r[0], r[2]])).toEqual([
      ["user", null],
      ["assistant", null],
      ["tool", "c1"],
      ["tool", "c2"],
      ["assistant", null],
      ["tool", "c3"],
    ]);
  });
});

describe("reopening a conversation", () => {
  it("shows a call left without an answer as a failed tool entry", async () => {
    const id = await createConversation("t");
    const call = (cid: string) => ({ id: cid, type: "function" as const, function: { name: "list_tasks", arguments: "{}" } });
    await appendMessage(id, { role: "user", content: "go" });
    await appendMessage(id, { role: "assistant", content: null, tool_calls: [call("a"), call("b")] });
    await appendMessage(id, { role: "tool", tool_call_id: "a", content: '{"ok":true,"data":{"items":[],"total":0}}' });
    const fresh = newAgent();
    await fresh.getState().openConversation(id);
    expect(fresh.getState().messages.map((m) => [m.role, m.text, m.toolName ?? null, m.toolOk ?? null])).toEqual([
      ["user", "go", null, null],
      ["assistant", "", null, null],
      ["tool", '{"ok":true,"data":{"items":[],"total":0}}', "list_tasks", true],
      ["tool", INTERRUPTED_RESULT, "list_tasks", false],
    ]);
    // The next turn sends the repaired list, so the gateway sees every call answered.
    gw.script(textAnswer("ok"));
    await fresh.getState().send("again");
    const sent = (gw.requests[0].body as { messages: { role: string; tool_call_id?: string }[] }).messages;
    expect(sent.filter((m) => m.role === "tool").map((m) => m.tool_call_id)).toEqual(["a", "b"]);
  });

  it("removing the open conversation empties the pane; removing another leaves it", async () => {
    gw.script(textAnswer("one"), textAnswer("two"));
    await agent.getState().send("first");
    const firstId = agent.getState().conversationId as string;
    agent.getState().newConversation();
    await agent.getState().send("second");
    await agent.getState().removeConversation(firstId);
    expect(agent.getState().messages).toHaveLength(2);
    await agent.getState().removeConversation(agent.getState().conversationId as string);
    expect(agent.getState()).toMatchObject({ conversationId: null, messages: [], conversations: [] });
  });
});

describe("confirmation", () => {
  it("does nothing on approve or reject without an open request", () => {
    const before = agent.getState();
    before.approve();
    before.reject();
    expect(agent.getState()).toBe(before);
  });

  it("stopping while a confirmation is open declines the call and ends the turn without an error", async () => {
    gw.script(toolAnswer([{ id: "c1", name: "delete_everything", args: {} }]));
    const turn = agent.getState().send("wipe it");
    await vi.waitFor(() => expect(agent.getState().status).toBe("awaiting-confirm"));
    expect(agent.getState().pending?.tool).toBe("delete_everything");
    agent.getState().stop();
    await turn;
    expect(agent.getState()).toMatchObject({ status: "idle", error: null, pending: null });
    expect(agent.getState().messages.at(-1)).toMatchObject({ role: "tool", toolName: "delete_everything", toolOk: false, text: '{"ok":false,"error":"user declined"}' });
    expect(chatCalls()).toBe(1);
  });
});

describe("streaming", () => {
  it("thousands of streamed pieces reach the screen in a few updates, and the answer is whole", async () => {
    const text = "word ".repeat(3_000);
    gw.script(textAnswer(text, 3_000));
    let updates = 0;
    let last = "";
    const unsubscribe = agent.subscribe((s) => {
      const entry = s.messages.at(-1);
      if (entry?.role === "assistant" && entry.text !== last) {
        updates += 1;
        last = entry.text;
      }
    });
    await agent.getState().send("talk");
    unsubscribe();
    expect(agent.getState().messages.at(-1)?.text).toBe(text.trim());
    expect(updates).toBeLessThan(300);
  });
});

describe("failures", () => {
  it("a 404 for the model switches to the default model when the catalogue offers it", async () => {
    await setModel("gone/model");
    await agent.getState().init();
    gw.catalogue({
      contentType: "application/json",
      chunks: [
        JSON.stringify({
          data: [
            { id: "x/other", supported_parameters: ["tools"] },
            { id: DEFAULT_MODEL, supported_parameters: ["tools"] },
          ],
        }),
      ],
    });
    gw.script(errorAnswer(404, "No endpoints found for gone/model."));
    await agent.getState().send("hi");
    expect(agent.getState()).toMatchObject({
      status: "idle",
      model: DEFAULT_MODEL,
      error: "The chosen model is gone from OpenRouter. Switched to qwen/qwen3.8-27b. Send your message again.",
    });
    expect(await h.query("SELECT value FROM agent_state WHERE key = 'model'")).toEqual([[DEFAULT_MODEL]]);
  });

  it("a model error with nothing else to pick shows the plain model text", async () => {
    gw.catalogue({ contentType: "application/json", chunks: [JSON.stringify({ data: [{ id: DEFAULT_MODEL, supported_parameters: ["tools"] }] })] });
    gw.script(errorAnswer(400, "qwen is not a valid model ID"));
    await agent.getState().send("hi");
    expect(agent.getState().error).toBe("This model is not available on OpenRouter. Pick another model.");
  });

  it("a 401 marks the stored key rejected and keeps the conversation; a restart does not send it again; a new key clears the mark", async () => {
    gw.script(textAnswer("first answer"), errorAnswer(401, `Invalid key ${KEY}`));
    await agent.getState().send("hi");
    await agent.getState().send("again");
    const rejected = "The API key was rejected. Enter it again.";
    expect(agent.getState()).toMatchObject({ status: "idle", keyState: "rejected", error: rejected });
    expect(agent.getState().conversationId).not.toBeNull();
    expect(agent.getState().messages.map((m) => m.text)).toEqual(["hi", "first answer", "again"]);

    // As after a restart: the mark is on disk, and sending does not reach the gateway with that key.
    const restarted = newAgent();
    await restarted.getState().init();
    expect(restarted.getState().keyState).toBe("rejected");
    const calls = chatCalls();
    await restarted.getState().send("third");
    expect(chatCalls()).toBe(calls);
    expect(restarted.getState().error).toBe(rejected);

    await restarted.getState().saveKey(KEY);
    await newAgent().getState().init();
    expect(restarted.getState().keyState).toBe("present");
    const fresh = newAgent();
    await fresh.getState().init();
    expect(fresh.getState().keyState).toBe("present");
  });

  it("shows the error in the interface language in force when the turn fails", async () => {
    gw.respond(() => {
      app.setState({ locale: "de" });
      return errorAnswer(429, "slow down");
    });
    await agent.getState().send("hi");
    expect(agent.getState().error).toBe("Zu viele Anfragen. Versuche es gleich noch einmal.");
  });

  it("passes on an unexpected failure after idle, and a screen's send keeps it from going unhandled", async () => {
    const broken = newAgent(async () => {
      throw new TypeError(`cannot read ${KEY.length}`);
    });
    await expect(broken.getState().send("hi")).rejects.toThrow(TypeError);
    expect(broken.getState()).toMatchObject({ status: "idle", error: "Something went wrong. Try again." });

    const unhandled: unknown[] = [];
    const onUnhandled = (reason: unknown) => void unhandled.push(reason);
    process.on("unhandledRejection", onUnhandled);
    sendFromScreen(broken, "again");
    await vi.waitFor(() => expect(broken.getState().status).toBe("idle"));
    await new Promise((r) => setTimeout(r, 20));
    process.off("unhandledRejection", onUnhandled);
    expect(unhandled).toEqual([]);
    expect(broken.getState().error).toBe("Something went wrong. Try again.");
  });
});
