import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { openHarness, type StoreHarness } from "../../tests/support/store-harness";

import {
  appendMessage,
  clearApiKey,
  createConversation,
  deleteConversation,
  getApiKey,
  getModel,
  INTERRUPTED_RESULT,
  listConversations,
  loadMessages,
  setApiKey,
  setModel,
} from "./storage";
import type { AgentToolCall, ChatMessage } from "./types";

let h: StoreHarness;
beforeAll(async () => {
  h = await openHarness();
});
afterAll(async () => {
  await h.close();
});
beforeEach(async () => {
  vi.useRealTimers();
  await h.execute("DELETE FROM agent_messages");
  await h.execute("DELETE FROM agent_conversations");
  await h.execute("DELETE FROM agent_state");
});

const call = (id: string, name = "list_tasks"): AgentToolCall => ({ id, type: "function", function: { name, arguments: "{}" } });

describe("key and model", () => {
  it("gives the default model until one is chosen, and keeps the key until it is forgotten", async () => {
    expect(await getModel()).toBe("qwen/qwen3.8-27b");
    await setModel("a/b");
    await setModel("c/d");
    expect(await getModel()).toBe("c/d");
    expect(await getApiKey()).toBeNull();
    await setApiKey("sk-or-1234567890");
    expect(await getApiKey()).toBe("sk-or-1234567890");
    await clearApiKey();
    await clearApiKey();
    expect(await getApiKey()).toBeNull();
  });
});

describe("conversations", () => {
  it("lists the one used last first, and the greater id first at equal times", async () => {
    const rows: [string, string][] = [
      ["a", "2026-01-01T10:00:00.000Z"],
      ["c", "2026-01-01T10:00:00.000Z"],
      ["b", "2026-01-02T10:00:00.000Z"],
    ];
    for (const [id, at] of rows) {
      await h.execute("INSERT INTO agent_conversations (id, title, created_at, updated_at) VALUES (?, ?, ?, ?)", [id, id, at, at]);
    }
    expect((await listConversations()).map((c) => c.id)).toEqual(["b", "c", "a"]);
  });

  it("renews the conversation's time with each message and stores the calls as compact JSON", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-03-01T08:00:00.000Z"));
    const id = await createConversation("Hello");
    vi.setSystemTime(new Date("2026-03-01T08:05:00.000Z"));
    const reordered = { function: { arguments: '{"x":1}', name: "get_task" }, type: "function", id: "c1" } as unknown as AgentToolCall;
    await appendMessage(id, { role: "assistant", content: null, tool_calls: [reordered] });
    vi.useRealTimers();
    expect(await listConversations()).toEqual([{ id, title: "Hello", updatedAt: "2026-03-01T08:05:00.000Z" }]);
    const stored = await h.query("SELECT content, tool_calls, tool_call_id FROM agent_messages");
    expect(stored).toEqual([[null, '[{"id":"c1","type":"function","function":{"name":"get_task","arguments":"{\\"x\\":1}"}}]', null]]);
  });

  it("loads messages stored in the same millisecond in the order they were stored", async () => {
    vi.useFakeTimers({ toFake: ["Date"] });
    vi.setSystemTime(new Date("2026-03-01T08:00:00.000Z"));
    const id = await createConversation("t");
    const sent: ChatMessage[] = [
      { role: "user", content: "third? no, first" },
      { role: "assistant", content: "second" },
      { role: "user", content: "last" },
    ];
    for (const m of sent) await appendMessage(id, m);
    vi.useRealTimers();
    expect(await loadMessages(id)).toEqual(sent);
  });

  it("leaves no message of a deleted conversation behind", async () => {
    const keep = await createConversation("keep");
    const gone = await createConversation("gone");
    await appendMessage(keep, { role: "user", content: "k" });
    await appendMessage(gone, { role: "user", content: "g" });
    await appendMessage(gone, { role: "assistant", content: "g2" });
    await deleteConversation(gone);
    expect(await h.query("SELECT conversation_id FROM agent_messages")).toEqual([[keep]]);
    expect((await listConversations()).map((c) => c.id)).toEqual([keep]);
  });

  it("stores a title cut before an emoji as text the database accepts", async () => {
    const { titleFrom } = await import("./storage");
    const title = titleFrom(`${"a".repeat(59)}😀 more`);
    const id = await createConversation(title);
    expect(await listConversations()).toEqual([expect.objectContaining({ id, title: "a".repeat(59) })]);
  });
});

describe("repair of interrupted calls on load", () => {
  const interrupted = (id: string): ChatMessage => ({ role: "tool", tool_call_id: id, content: INTERRUPTED_RESULT });
  const cases: { name: string; stored: ChatMessage[]; loaded: ChatMessage[] }[] = [
    {
      name: "a call left unanswered after an answered one gets its answer after the real one",
      stored: [
        { role: "user", content: "go" },
        { role: "assistant", content: null, tool_calls: [call("a"), call("b")] },
        { role: "tool", tool_call_id: "b", content: '{"ok":true,"data":1}' },
      ],
      loaded: [
        { role: "user", content: "go" },
        { role: "assistant", content: null, tool_calls: [call("a"), call("b")] },
        { role: "tool", tool_call_id: "b", content: '{"ok":true,"data":1}' },
        interrupted("a"),
      ],
    },
    {
      name: "calls without any answer get theirs before the next user message",
      stored: [
        { role: "assistant", content: "let me look", tool_calls: [call("a"), call("b")] },
        { role: "user", content: "hello?" },
      ],
      loaded: [{ role: "assistant", content: "let me look", tool_calls: [call("a"), call("b")] }, interrupted("a"), interrupted("b"), { role: "user", content: "hello?" }],
    },
    {
      name: "an answer that does not directly follow its call does not count",
      stored: [
        { role: "assistant", content: null, tool_calls: [call("a")] },
        { role: "user", content: "x" },
        { role: "tool", tool_call_id: "a", content: "late" },
      ],
      loaded: [
        { role: "assistant", content: null, tool_calls: [call("a")] },
        interrupted("a"),
        { role: "user", content: "x" },
        { role: "tool", tool_call_id: "a", content: "late" },
      ],
    },
    {
      name: "a complete conversation loads unchanged",
      stored: [
        { role: "user", content: "go" },
        { role: "assistant", content: null, tool_calls: [call("a")] },
        { role: "tool", tool_call_id: "a", content: "r" },
        { role: "assistant", content: "done" },
      ],
      loaded: [
        { role: "user", content: "go" },
        { role: "assistant", content: null, tool_calls: [call("a")] },
        { role: "tool", tool_call_id: "a", content: "r" },
        { role: "assistant", content: "done" },
      ],
    },
  ];
  it.each(cases)("$name", async ({ stored, loaded }) => {
    const id = await createConversation("t");
    for (const m of stored) await appendMessage(id, m);
    expect(await loadMessages(id)).toEqual(loaded);
    // Nothing added is written back: the next load repairs again.
    expect((await h.query("SELECT count(*) FROM agent_messages"))[0][0]).toBe(stored.length);
  });
});
