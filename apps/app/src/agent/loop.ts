/**
 * The turn loop: one user message in, the model called until it answers
 * without tool calls, each call validated, confirmed where the rules ask, and
 * run. Everything added to the conversation is reported as an event as it
 * happens, so a run that fails half way has already shown its progress.
 */
import { uid } from "@/lib/day";

import { isMalformed } from "./answer-text";
import { cardTime, visibleText } from "./card-text";
import { AgentError } from "./errors";
import { runTurn as defaultRunTurn } from "./transport";
import type { AgentEvent, AgentTool, AgentToolCall, ChatMessage, ConfirmRequest, GatewayTool, RunTurn, ToolArgs, ToolResult } from "./types";
import { isUtcInstant, localTimes, utcArgs, validate } from "./validation";

export const MAX_ITERATIONS = 10;
export const BULK_THRESHOLD = 5;
export const MAX_MALFORMED_RETRIES = 2;
/** Calls run from one answer; the rest are refused and the model may ask again. */
export const MAX_CALLS_PER_ANSWER = 25;
/** Characters of tool results one turn sends back; every later model call carries them all. */
export const MAX_RESULT_CHARS_PER_TURN = 200_000;

const TOO_MANY_CALLS = `too many tool calls in one answer: only the first ${MAX_CALLS_PER_ANSWER} were handled; make the rest in your next answer`;

export type RunAgentOptions = {
  apiKey: string;
  model: string;
  tools: readonly AgentTool[];
  signal?: AbortSignal;
  confirm: (request: ConfirmRequest) => Promise<boolean>;
  onEvent: (event: AgentEvent) => void;
  runTurn?: RunTurn;
};

export function toOpenRouterTools(tools: readonly AgentTool[]): GatewayTool[] {
  return tools.map((t) => ({
    type: "function",
    function: { name: t.name, description: t.description, parameters: t.schema },
  }));
}

/** Tools whose successful calls count towards the bulk rule. */
export function isWritingTool(tool: AgentTool): boolean {
  if (tool.endsTurn) return false;
  if (tool.name === "navigate") return false;
  return !tool.name.startsWith("list_") && !tool.name.startsWith("get_");
}

const UNSERIALISABLE = '{"ok":false,"error":"result was not serialisable"}';

/** The tool message's content: compact JSON with every instant in local time. */
export function serializeToolResult(result: ToolResult): string {
  try {
    const text = JSON.stringify(result, localTimes);
    return typeof text === "string" ? text : UNSERIALISABLE;
  } catch {
    return UNSERIALISABLE;
  }
}

const SHOWN_VALUE = 80;

function shownValue(value: unknown): string {
  // The user approves what they read: their own wall time, and every character named.
  if (typeof value === "string" && isUtcInstant(value)) return cardTime(value);
  const text = typeof value === "string" ? JSON.stringify(visibleText(value)) : (JSON.stringify(value) ?? String(value));
  const chars = [...text];
  return chars.length > SHOWN_VALUE ? `${chars.slice(0, SHOWN_VALUE).join("")}…` : text;
}

/** A call as the user reads it on a confirmation: "Create task: title "Buy milk", difficulty "easy"". */
export function readableCall(name: string, args: ToolArgs): string {
  const words = name.replace(/_/g, " ").trim();
  const label = words === "" ? name : words[0].toUpperCase() + words.slice(1);
  const fields = Object.entries(args).map(([key, value]) => `${key} ${shownValue(value)}`);
  return fields.length === 0 ? label : `${label}: ${fields.join(", ")}`;
}

function affectedCount(tool: AgentTool, args: ToolArgs): number {
  if (!tool.affects) return 1;
  const n = tool.affects(args);
  if (typeof n !== "number" || !Number.isFinite(n)) return 1;
  return Math.max(1, Math.trunc(n));
}

export type CallState = { applied: number };

export type ExecuteOptions = {
  tools: readonly AgentTool[];
  signal?: AbortSignal;
  confirm: (request: ConfirmRequest) => Promise<boolean>;
};

export type ExecutedCall = { args: ToolArgs; result: ToolResult; tool: AgentTool | null };

/** Handles one call of the model; never throws. */
export async function executeToolCall(name: string, argsText: string, state: CallState, options: ExecuteOptions): Promise<ExecutedCall> {
  let args: ToolArgs = {};
  const tool = options.tools.find((t) => t.name === name) ?? null;
  try {
    if (!tool) return { args, tool, result: { ok: false, error: `unknown tool: ${name}` } };
    let parsed: unknown;
    if (argsText.trim() === "") {
      parsed = {};
    } else {
      try {
        parsed = JSON.parse(argsText);
      } catch {
        return { args, tool, result: { ok: false, error: "arguments were not valid JSON" } };
      }
    }
    const checked = validate(tool.schema, parsed);
    if (!checked.ok) return { args, tool, result: { ok: false, error: checked.error } };
    args = utcArgs(checked.value);

    const count = affectedCount(tool, args);
    const writing = isWritingTool(tool);
    const needsConfirmation =
      tool.risk === "confirm" || count > BULK_THRESHOLD || (writing && state.applied >= BULK_THRESHOLD) || (tool.needsConfirm !== undefined && tool.needsConfirm(args) === true);
    if (needsConfirmation) {
      const summary = tool.summarize?.(args) || readableCall(tool.name, args);
      const approved = await options.confirm({ tool: tool.name, summary, args, appliedSoFar: state.applied });
      if (!approved) return { args, tool, result: { ok: false, error: "user declined" } };
      if (options.signal?.aborted) return { args, tool, result: { ok: false, error: "aborted" } };
    }
    const result = tool.run(args);
    if (result.ok && writing) state.applied += count;
    return { args, tool, result };
  } catch (err) {
    const message = err instanceof Error ? err.message : "";
    return { args, tool, result: { ok: false, error: message || "the tool failed" } };
  }
}

/**
 * The tool message's content within what is left of the turn's budget. A
 * result that does not fit is replaced by a note that keeps its outcome and
 * as much of its text as fits, so the model knows to ask for less.
 */
export function fitResult(content: string, result: ToolResult, left: number): string {
  if (content.length <= left) return content;
  const note = "result cut: this turn's tool results reached their size limit; ask for less, for example one record by id";
  const frame = JSON.stringify({ ok: result.ok, cut: true, note, partial: "" });
  let partial = content.slice(0, Math.max(0, left - frame.length));
  // The cut must not split a surrogate pair or the text is not valid to store.
  const last = partial.charCodeAt(partial.length - 1);
  if (last >= 0xd800 && last <= 0xdbff) partial = partial.slice(0, -1);
  return JSON.stringify({ ok: result.ok, cut: true, note, partial });
}

/** Calls with an id that is present and not used before in the conversation. */
function withUniqueIds(calls: readonly AgentToolCall[], used: Set<string>): AgentToolCall[] {
  return calls.map((call) => {
    let id = call.id;
    if (typeof id !== "string" || id === "" || used.has(id)) {
      do id = `call_${uid()}`;
      while (used.has(id));
    }
    used.add(id);
    return id === call.id ? call : { ...call, id };
  });
}

/** Answers one user message; resolves with the conversation and every message the run added. */
export async function runAgent(messages: readonly ChatMessage[], options: RunAgentOptions): Promise<ChatMessage[]> {
  const list = [...messages];
  const gatewayTools = toOpenRouterTools(options.tools);
  const callModel = options.runTurn ?? defaultRunTurn;
  const state: CallState = { applied: 0 };
  let malformed = 0;
  let resultChars = 0;
  const usedIds = new Set<string>();
  for (const m of list) {
    if (m.role === "assistant") for (const c of m.tool_calls ?? []) usedIds.add(c.id);
  }

  const emit = (event: AgentEvent) => {
    try {
      options.onEvent(event);
    } catch (err) {
      console.warn("agent loop: onEvent handler threw", err);
    }
  };

  for (let iteration = 0; iteration < MAX_ITERATIONS; iteration++) {
    if (options.signal?.aborted) return list;
    const answer = await callModel({
      apiKey: options.apiKey,
      model: options.model,
      messages: list,
      tools: gatewayTools,
      signal: options.signal,
      onText: (delta) => emit({ type: "text", delta }),
    });

    let content = answer.content;
    if (isMalformed(content)) {
      emit({ type: "discard" });
      content = "";
      if (answer.toolCalls.length === 0) {
        if (malformed === MAX_MALFORMED_RETRIES) {
          throw new AgentError("malformed", 0, "The model returned an unparsed tool call");
        }
        malformed += 1;
        continue;
      }
    }

    const calls: AgentToolCall[] = withUniqueIds(answer.toolCalls, usedIds);
    const assistant: ChatMessage =
      calls.length > 0 ? { role: "assistant", content: content === "" ? null : content, tool_calls: calls } : { role: "assistant", content: content === "" ? null : content };
    list.push(assistant);
    emit({ type: "message", message: assistant });
    if (calls.length === 0) return list;

    let ended = false;
    for (const [index, call] of calls.entries()) {
      const handled: ExecutedCall = options.signal?.aborted
        ? { args: {}, tool: null, result: { ok: false, error: "aborted" } }
        : index >= MAX_CALLS_PER_ANSWER
          ? { args: {}, tool: null, result: { ok: false, error: TOO_MANY_CALLS } }
          : await executeToolCall(call.function.name, call.function.arguments, state, options);
      emit({ type: "tool", name: call.function.name, args: handled.args, result: handled.result });
      const content = fitResult(serializeToolResult(handled.result), handled.result, MAX_RESULT_CHARS_PER_TURN - resultChars);
      resultChars += content.length;
      const toolMessage: ChatMessage = { role: "tool", tool_call_id: call.id, content };
      list.push(toolMessage);
      emit({ type: "message", message: toolMessage });
      if (handled.result.ok && handled.tool?.endsTurn) ended = true;
    }
    if (ended) return list;
  }
  emit({ type: "limit" });
  return list;
}
