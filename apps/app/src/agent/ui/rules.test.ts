import { describe, expect, it } from "vitest";

import { isChoiceActive, isThinking, toolLabel, type AgentChatItem, type AgentStatus } from "../state";
import { composerKeyAction } from "./AgentScreen";
import { AGENT_UI_TEXT } from "./texts";

const user: AgentChatItem = { id: "u", role: "user", text: "hi" };
const answer = (text: string): AgentChatItem => ({ id: `a${text}`, role: "assistant", text });
const tool: AgentChatItem = { id: "t", role: "tool", text: "{}", toolName: "list_tasks", toolOk: true };
const question: AgentChatItem = { id: "q", role: "tool", text: "{}", toolName: "ask_user", toolOk: true, choices: { question: "Which?", options: ["A", "B"] } };

describe("isThinking", () => {
  it.each<[AgentStatus, AgentChatItem[], boolean]>([
    ["streaming", [user], true],
    ["streaming", [user, answer("")], true],
    ["streaming", [user, answer("  ")], true],
    ["streaming", [user, answer("Hel")], false],
    ["streaming", [user, answer("x"), tool], true],
    ["streaming", [], true],
    ["awaiting-confirm", [user], false],
    ["idle", [user], false],
  ])("%s after %j → %s", (status, messages, expected) => expect(isThinking(status, messages)).toBe(expected));
});

describe("isChoiceActive", () => {
  it.each<[AgentChatItem[], string, AgentStatus, boolean]>([
    [[user, question], "q", "idle", true],
    [[user, question, tool], "q", "idle", true],
    [[user, question], "q", "streaming", false],
    [[user, question, { ...user, id: "u2" }], "q", "idle", false],
    [[question, { ...question, id: "q2" }], "q", "idle", false],
    [[user, question], "nope", "idle", false],
  ])("case %#", (messages, id, status, expected) => expect(isChoiceActive(messages, id, status)).toBe(expected));
});

it.each([
  ["create_task", "Create task"],
  ["list_free_slots", "List free slots"],
  ["delete_task", "Delete task"],
  [undefined, "Tool call"],
  ["__", "Tool call"],
])("toolLabel(%j) = %j", (name, label) => expect(toolLabel(name)).toBe(label));

it.each([
  [{ key: "Enter", shiftKey: false }, "send"],
  [{ key: "Enter", shiftKey: true }, "field"],
  [{ key: "Enter", shiftKey: false, isComposing: true }, "field"],
  [{ key: "Enter", shiftKey: false, keyCode: 229 }, "field"],
  [{ key: "a", shiftKey: false }, "field"],
])("composer key %j → %s", (event, action) => expect(composerKeyAction(event)).toBe(action));

it("the applied-so-far note counts in each language", () => {
  expect([1, 3].map((n) => AGENT_UI_TEXT.en.applied(n))).toEqual(["This turn already applied 1 change.", "This turn already applied 3 changes."]);
  for (const t of Object.values(AGENT_UI_TEXT)) expect(t.applied(7)).toContain("7");
  expect(AGENT_UI_TEXT.de.applied(1)).not.toBe(AGENT_UI_TEXT.de.applied(2).replace("2", "1"));
  expect(Object.keys(AGENT_UI_TEXT).sort()).toEqual(["de", "en", "es", "fr", "ro", "ru", "uk"]);
});
