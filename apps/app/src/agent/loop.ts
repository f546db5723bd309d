/**
 * The turn loop: one user message in, the model called until it answers
 * without tool calls, each call validated, confirmed where the rules ask, and
 * run. Everything added to the conversation is reported as an event as it
 * happens, so a run that fails half way has already shown its progress.
 */
import { isMalformed } from "./answer-text";
import { AgentError } from "./errors";
import { runTurn as defaultRunTurn } from "./transport";
import type { AgentEvent, AgentTool, AgentToolCall, ChatMessage, ConfirmRequest, GatewayTool, RunTurn, ToolArgs, ToolResult } from "./types";
import { localTimes, utcArgs, validate } from "./validation";

export const MAX_ITERATIONS = 10;
export const BULK_THRESHOLD = 5;
export const MAX_MALFORMED_RETRIES = 2;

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
      const summary = tool.summarize?.(args) || `${tool.name}(${JSON.stringify(args)})`;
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

/** Answers one user message; resolves with the conversation and every message the run added. */
export async function runAgent(messages: readonly ChatMessage[], options: RunAgentOptions): Promise<ChatMessage[]> {
  const list = [...messages];
  const gatewayTools = toOpenRouterTools(options.tools);
  const callModel = options.runTurn ?? defaultRunTurn;
  const state: CallState = { applied: 0 };
  let malformed = 0;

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

    const calls: AgentToolCall[] = answer.toolCalls;
    const assistant: ChatMessage =
      calls.length > 0 ? { role: "assistant", content: content === "" ? null : content, tool_calls: calls } : { role: "assistant", content: content === "" ? null : content };
    list.push(assistant);
    emit({ type: "message", message: assistant });
    if (calls.length === 0) return list;

    let ended = false;
    for (const call of calls) {
      const handled: ExecutedCall = options.signal?.aborted
        ? { args: {}, tool: null, result: { ok: false, error: "aborted" } }
        : await executeToolCall(call.function.name, call.function.arguments, state, options);
      emit({ type: "tool", name: call.function.name, args: handled.args, result: handled.result });
      const toolMessage: ChatMessage = {
        role: "tool",
        tool_call_id: call.id,
        content: serializeToolResult(handled.result),
      };
      list.push(toolMessage);
      emit({ type: "message", message: toolMessage });
      if (handled.result.ok && handled.tool?.endsTurn) ended = true;
    }
    if (ended) return list;
  }
  emit({ type: "limit" });
  return list;
}
