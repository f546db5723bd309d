import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { errorAnswer, sse, startGatewayStandIn, textAnswer, toolAnswer, type ScriptedCall, type StandIn } from "../../tests/support/gateway-stand-in";
import { AgentError } from "./errors";
import { MAX_ITERATIONS, runAgent, serializeToolResult } from "./loop";
import { askUserTool } from "./tools/ask-user";
import { navigateTool, setNavigator } from "./tools/navigate";
import { makeRunTurn } from "./transport";
import { fail, ok, type AgentEvent, type AgentTool, type ChatMessage, type ConfirmRequest, type ToolArgs } from "./types";
import { toLocalIso } from "./validation";

const KEY = "sk-or-v1-loop-test-key";
const start: ChatMessage[] = [
  { role: "system", content: "You plan." },
  { role: "user", content: "Help" },
];

// A small planner the fixture tools work on.
type Note = { id: string; title: string; at?: string; pinned: boolean };
let notes: Note[] = [];
let ran: { tool: string; args: ToolArgs }[] = [];

const noteSchema = {
  type: "object",
  properties: { title: { type: "string" }, at: { type: "string" }, kind: { type: "string", enum: ["plain", "list"] } },
  required: ["title"],
} as const;

/** A fixture tool that records its runs; without `run` it echoes its arguments. */
function tool(def: Partial<AgentTool> & Pick<AgentTool, "name">): AgentTool {
  const body = def.run ?? ((args: ToolArgs) => ok(args));
  return {
    description: def.name,
    schema: { type: "object", properties: {} },
    risk: "safe",
    ...def,
    run: (args) => {
      ran.push({ tool: def.name, args });
      return body(args);
    },
  };
}

const TOOLS: AgentTool[] = [
  tool({ name: "list_notes", run: () => ok(notes) }),
  tool({
    name: "create_note",
    schema: noteSchema,
    run: (args) => {
      const note: Note = { id: `n${notes.length + 1}`, title: String(args.title), at: args.at as string | undefined, pinned: false };
      notes.push(note);
      return ok(note);
    },
  }),
  tool({
    name: "tag_notes",
    schema: { type: "object", properties: { count: { type: "number" }, raw: { type: "string" } } },
    affects: (args) => (args.raw !== undefined ? args.raw : args.count),
  }),
  tool({
    name: "pin_note",
    schema: { type: "object", properties: { id: { type: "string" }, pinned: { type: "boolean" } }, required: ["id"] },
    needsConfirm: (args) => args.pinned === true,
    summarize: (args) => `Pin ${String(args.id)}`,
  }),
  tool({ name: "delete_note", schema: { type: "object", properties: { id: { type: "string" } } }, risk: "confirm" }),
  tool({
    name: "broken_note",
    run: () => {
      throw new Error("disk full");
    },
  }),
  tool({
    name: "silent_failure",
    run: () => {
      throw new Error("");
    },
  }),
  tool({ name: "refuse_note", run: () => fail("no such note") }),
  navigateTool,
  askUserTool,
];

let gw: StandIn;
beforeAll(async () => {
  gw = await startGatewayStandIn({ key: KEY });
});
afterAll(() => gw.close());
afterEach(() => {
  gw.reset();
  notes = [];
  ran = [];
  setNavigator(null);
});

type Outcome = { list: ChatMessage[]; events: AgentEvent[]; asked: ConfirmRequest[]; error: AgentError | null; calls: number };

async function run(options: { confirm?: (r: ConfirmRequest) => Promise<boolean> | boolean; signal?: AbortSignal; tools?: AgentTool[] } = {}): Promise<Outcome> {
  const events: AgentEvent[] = [];
  const asked: ConfirmRequest[] = [];
  const before = gw.chatCalls;
  let list: ChatMessage[] = [];
  let error: AgentError | null = null;
  try {
    list = await runAgent(start, {
      apiKey: KEY,
      model: "stand-in/small",
      tools: options.tools ?? TOOLS,
      signal: options.signal,
      confirm: async (r) => (asked.push(r), (options.confirm ?? (() => true))(r)),
      onEvent: (e) => events.push(e),
      runTurn: makeRunTurn(gw.origin),
    });
  } catch (err) {
    if (!(err instanceof AgentError)) throw err;
    error = err;
  }
  return { list, events, asked, error, calls: gw.chatCalls - before };
}

const call = (id: string, name: string, args: unknown): ScriptedCall => ({ id, name, args });
const toolContents = (o: Outcome) => o.list.filter((m) => m.role === "tool").map((m) => JSON.parse(m.content as string));
const sentMessages = (i: number) => (gw.requests[i].body as { messages: ChatMessage[] }).messages;

describe("runAgent against the stand-in", () => {
  it("streams a plain answer as text events and ends after one model call", async () => {
    gw.script(textAnswer("Here is your day."));
    const o = await run();
    expect(o.calls).toBe(1);
    expect(o.list).toEqual([...start, { role: "assistant", content: "Here is your day." }]);
    expect(
      o.events
        .filter((e) => e.type === "text")
        .map((e) => (e as { delta: string }).delta)
        .join(""),
    ).toBe("Here is your day.");
    expect(o.events.at(-1)).toEqual({ type: "message", message: o.list[2] });
    expect((gw.requests[0].body as { tools: { function: { name: string } }[] }).tools.map((t) => t.function.name)).toEqual(TOOLS.map((t) => t.name));
  });

  it("runs a tool with the model's local time as UTC and feeds the result back in local time", async () => {
    gw.script(toolAnswer([call("c1", "create_note", { title: "Dentist", at: "2026-03-01T10:00" })], "Adding it."));
    gw.respond((req) => {
      const tool = (req.body as { messages: ChatMessage[] }).messages.find((m) => m.role === "tool");
      return textAnswer(`Saw ${tool ? tool.content : "nothing"}`);
    });
    const o = await run();

    const utc = new Date(2026, 2, 1, 10, 0).toISOString();
    expect(ran).toEqual([{ tool: "create_note", args: { title: "Dentist", at: utc } }]);
    const local = toLocalIso(utc);
    expect(local.slice(0, 19)).toBe("2026-03-01T10:00:00");
    const content = `{"ok":true,"data":{"id":"n1","title":"Dentist","at":"${local}","pinned":false}}`;
    expect(o.list.slice(2)).toEqual([
      {
        role: "assistant",
        content: "Adding it.",
        tool_calls: [{ id: "c1", type: "function", function: { name: "create_note", arguments: '{"title":"Dentist","at":"2026-03-01T10:00"}' } }],
      },
      { role: "tool", tool_call_id: "c1", content },
      { role: "assistant", content: `Saw ${content}` },
    ]);
    expect(sentMessages(1)).toEqual(o.list.slice(0, 4));
    const kinds = o.events.filter((e) => e.type !== "text").map((e) => e.type);
    expect(kinds).toEqual(["message", "tool", "message", "message"]);
    expect(o.events.find((e) => e.type === "tool")).toEqual({
      type: "tool",
      name: "create_note",
      args: { title: "Dentist", at: utc },
      result: { ok: true, data: { id: "n1", title: "Dentist", at: utc, pinned: false } },
    });
  });

  it("refuses bad calls with the exact texts and goes on", async () => {
    gw.script(
      toolAnswer([
        call("a", "make_coffee", {}),
        call("b", "create_note", "{title:"),
        call("c", "create_note", "   "),
        call("d", "create_note", { title: null }),
        call("e", "create_note", { title: "x", kind: "List" }),
        call("f", "create_note", []),
        call("g", "navigate", {}),
        call("h", "ask_user", { question: "Q", options: ["a", 2] }),
        call("i", "broken_note", ""),
        call("j", "silent_failure", ""),
        call("k", "refuse_note", "{}"),
        call("l", "list_notes", "{}"),
      ]),
      textAnswer("Sorry."),
    );
    const o = await run();
    expect(toolContents(o)).toEqual([
      { ok: false, error: "unknown tool: make_coffee" },
      { ok: false, error: "arguments were not valid JSON" },
      { ok: false, error: "title is required" },
      { ok: false, error: "title must be a string" },
      { ok: false, error: "kind must be one of: plain, list" },
      { ok: false, error: "arguments must be a JSON object" },
      { ok: false, error: "route is required" },
      { ok: false, error: "options[1] must be a string" },
      { ok: false, error: "disk full" },
      { ok: false, error: "the tool failed" },
      { ok: false, error: "no such note" },
      { ok: true, data: [] },
    ]);
    expect(o.calls).toBe(2);
    expect(o.events.filter((e) => e.type === "tool").map((e) => (e as { args: unknown }).args)).toEqual([{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]);
  });

  it("keeps an answer's text with its calls and writes null when there is none", async () => {
    gw.script(toolAnswer([call("a", "list_notes", "")]), textAnswer("ok"));
    const o = await run();
    expect(o.list[2]).toMatchObject({ role: "assistant", content: null });
    expect(gw.requests[1].rawBody).toContain('"content":null,"tool_calls"');
  });
});

describe("confirmations", () => {
  it.each([
    // affects gives                     asks
    [{ count: 0 }, false],
    [{ count: -3 }, false],
    [{ count: 0.5 }, false],
    [{ raw: "7" }, false],
    [{ count: 5.9 }, false],
    [{ count: 6 }, true],
    [{ count: 1e9 }, true],
  ])("tag_notes with %j asks: %s", async (args, asks) => {
    gw.script(toolAnswer([call("a", "tag_notes", args)]), textAnswer("ok"));
    const o = await run();
    expect(o.asked.length).toBe(asks ? 1 : 0);
  });

  it("asks for confirm tools, for needsConfirm calls and for bulk calls, with their summaries", async () => {
    gw.script(
      toolAnswer([
        call("a", "delete_note", { id: "n1", extra: "dropped" }),
        call("b", "pin_note", { id: "n1", pinned: false }),
        call("c", "pin_note", { id: "n1", pinned: true }),
        call("d", "tag_notes", { count: 6 }),
        call("e", "delete_note", { id: "2026-03-01T10:00" }),
      ]),
      textAnswer("ok"),
    );
    const o = await run({ confirm: (r) => r.tool !== "tag_notes" });
    const utc = new Date(2026, 2, 1, 10, 0).toISOString();
    expect(o.asked).toEqual([
      { tool: "delete_note", summary: 'Delete note: id "n1"', args: { id: "n1" }, appliedSoFar: 0 },
      { tool: "pin_note", summary: "Pin n1", args: { id: "n1", pinned: true }, appliedSoFar: 2 },
      { tool: "tag_notes", summary: "Tag notes: count 6", args: { count: 6 }, appliedSoFar: 3 },
      // The card shows the wall time the model wrote, not the UTC text the tool receives.
      { tool: "delete_note", summary: "Delete note: id 2026-03-01 10:00", args: { id: utc }, appliedSoFar: 3 },
    ]);
    expect(toolContents(o).map((r) => r.ok)).toEqual([true, true, true, false, true]);
    expect(toolContents(o)[3]).toEqual({ ok: false, error: "user declined" });
  });

  it("after five items are written, every further writing call asks, reads and screens do not", async () => {
    setNavigator(() => undefined);
    gw.script(
      toolAnswer([call("a", "tag_notes", { count: 3 }), call("b", "create_note", { title: "x" }), call("c", "refuse_note", {})]),
      toolAnswer([
        call("d", "create_note", { title: "y" }),
        call("e", "list_notes", {}),
        call("f", "navigate", { route: "/tasks" }),
        call("g", "create_note", { title: "z" }),
        call("h", "create_note", { title: "w" }),
      ]),
      textAnswer("ok"),
    );
    const o = await run({ confirm: (r) => (r.appliedSoFar !== 5 || r.tool !== "create_note" || r.args.title !== "z" ? true : false) });
    // 3 + 1 = 4 before "y"; "y" makes 5; "z" asks and is declined; "w" asks again at 5
    expect(o.asked.map((r) => [r.tool, r.args.title, r.appliedSoFar])).toEqual([
      ["create_note", "z", 5],
      ["create_note", "w", 5],
    ]);
    expect(notes.map((n) => n.title)).toEqual(["x", "y", "w"]);
  });
});

describe("malformed answers", () => {
  const leaked = (): ReturnType<typeof textAnswer> => textAnswer('<tool_call>{"name":"list_notes"}</tool_call>', 2);

  it("retries twice with the same list, silently, then answers", async () => {
    gw.script(leaked(), leaked(), textAnswer("Fine."));
    const o = await run();
    expect(o.error).toBeNull();
    expect(o.calls).toBe(3);
    expect(sentMessages(1)).toEqual(sentMessages(0));
    expect(sentMessages(2)).toEqual(sentMessages(0));
    expect(o.list).toEqual([...start, { role: "assistant", content: "Fine." }]);
    expect(o.events.filter((e) => e.type === "discard")).toHaveLength(2);
  });

  it("fails the third time with kind malformed", async () => {
    gw.script(leaked(), leaked(), leaked(), textAnswer("never asked"));
    const o = await run();
    expect(o.calls).toBe(3);
    expect([o.error?.kind, o.error?.status, o.error?.message]).toEqual(["malformed", 0, "The model returned an unparsed tool call"]);
  });

  it("drops the text of a malformed answer that also makes calls, and runs them", async () => {
    gw.script(toolAnswer([call("a", "list_notes", {})], "<|im_start|>"), textAnswer("ok"));
    const o = await run();
    expect(o.events.map((e) => e.type)).toContain("discard");
    expect(o.list[2]).toMatchObject({ role: "assistant", content: null });
    expect(ran.map((r) => r.tool)).toEqual(["list_notes"]);
  });
});

describe("how a run ends", () => {
  it("stops after exactly ten model calls with limit and no error", async () => {
    let n = 0;
    gw.respond(() => toolAnswer([call(`c${n++}`, "list_notes", {})]));
    const o = await run();
    expect(o.calls).toBe(MAX_ITERATIONS);
    expect(o.calls).toBe(10);
    expect(o.error).toBeNull();
    expect(o.events.at(-1)).toEqual({ type: "limit" });
    expect(o.list).toHaveLength(start.length + 20);
  });

  it("ends after an answer with ask_user once all its calls ran", async () => {
    gw.script(
      toolAnswer([
        call("a", "ask_user", { question: "Which?", options: ["A", "B"] }),
        call("b", "create_note", { title: "x" }),
        call("c", "ask_user", { question: "And?", options: ["C", "D"] }),
      ]),
      textAnswer("never asked"),
    );
    const o = await run();
    expect(o.calls).toBe(1);
    expect(toolContents(o)).toEqual([
      { ok: true, data: { shown: true } },
      { ok: true, data: notes[0] },
      { ok: true, data: { shown: true } },
    ]);
  });

  it("goes on after an ask_user call that fails", async () => {
    gw.script(toolAnswer([call("a", "ask_user", { question: "Which?", options: ["A"] })]), textAnswer("Let me ask again."));
    const o = await run();
    expect(o.calls).toBe(2);
  });

  it("a transport failure ends the run with its error after the messages already reported", async () => {
    gw.script(toolAnswer([call("a", "list_notes", {})]), errorAnswer(402, "Insufficient credits"));
    const o = await run();
    expect(o.error?.kind).toBe("credit");
    expect(o.events.filter((e) => e.type === "message")).toHaveLength(2);
  });

  it("a throwing event handler is reported as a warning and the run goes on", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => undefined);
    gw.script(textAnswer("Hi"));
    const list = await runAgent(start, {
      apiKey: KEY,
      model: "m",
      tools: TOOLS,
      confirm: async () => true,
      onEvent: () => {
        throw new Error("screen gone");
      },
      runTurn: makeRunTurn(gw.origin),
    });
    expect(list).toHaveLength(3);
    expect(warn).toHaveBeenCalledWith("agent loop: onEvent handler threw", expect.any(Error));
    warn.mockRestore();
  });
});

describe("stopping", () => {
  it("mid-stream fails with aborted", async () => {
    gw.script({ chunks: [sse.text("Thinking about")], then: "hang" });
    const stop = new AbortController();
    const events: AgentEvent[] = [];
    const p = runAgent(start, {
      apiKey: KEY,
      model: "m",
      tools: TOOLS,
      signal: stop.signal,
      confirm: async () => true,
      onEvent: (e) => {
        events.push(e);
        if (e.type === "text") stop.abort();
      },
      runTurn: makeRunTurn(gw.origin),
    });
    await expect(p).rejects.toMatchObject({ name: "AgentError", kind: "aborted", message: "cancelled" });
    expect(events).toEqual([{ type: "text", delta: "Thinking about" }]);
  });

  it("during a confirmation: that call is declined, the rest aborted, and no further model call is made", async () => {
    const stop = new AbortController();
    gw.script(toolAnswer([call("a", "create_note", { title: "x" }), call("b", "delete_note", { id: "n1" }), call("c", "create_note", { title: "y" })]), textAnswer("never asked"));
    // the store's stop fires the signal and declines the open request
    const o = await run({ signal: stop.signal, confirm: () => (stop.abort(), false) });
    expect(o.error).toBeNull();
    expect(o.calls).toBe(1);
    expect(toolContents(o).map((r) => r.error ?? "ok")).toEqual(["ok", "user declined", "aborted"]);
    expect(o.events.filter((e) => e.type === "tool").map((e) => (e as { args: unknown }).args)).toEqual([{ title: "x" }, { id: "n1" }, {}]);
    expect(notes.map((n) => n.title)).toEqual(["x"]);
  });

  it("an approval that arrives after the stop does not run the tool", async () => {
    const stop = new AbortController();
    gw.script(toolAnswer([call("a", "delete_note", { id: "n1" })]));
    const o = await run({ signal: stop.signal, confirm: () => (stop.abort(), true) });
    expect(toolContents(o)).toEqual([{ ok: false, error: "aborted" }]);
    expect(ran).toEqual([]);
    expect(o.calls).toBe(1);
  });
});

describe("serializeToolResult", () => {
  it("writes compact JSON in the record's key order, or the fixed text when it cannot", () => {
    expect(serializeToolResult({ ok: true, data: { b: 1, a: [true, null] } })).toBe('{"ok":true,"data":{"b":1,"a":[true,null]}}');
    const loop: Record<string, unknown> = {};
    loop.self = loop;
    expect(serializeToolResult({ ok: true, data: loop })).toBe('{"ok":false,"error":"result was not serialisable"}');
    expect(serializeToolResult({ ok: true, data: 10n })).toBe('{"ok":false,"error":"result was not serialisable"}');
  });
});
