/** The records the turn loop, its tools and the agent store share. */
import type { ObjectSchema } from "./validation";

export type ToolResult = { ok: true; data: unknown } | { ok: false; error: string };

export function ok(data: unknown): ToolResult {
  return { ok: true, data };
}

export function fail(message: string): ToolResult {
  return { ok: false, error: message };
}

export type ToolArgs = Record<string, unknown>;

export type AgentTool = {
  readonly name: string;
  readonly description: string;
  readonly schema: ObjectSchema;
  readonly risk: "safe" | "confirm";
  readonly affects?: (args: ToolArgs) => unknown;
  readonly needsConfirm?: (args: ToolArgs) => boolean;
  readonly summarize?: (args: ToolArgs) => string | null | undefined;
  /** Completes synchronously: a call of the same answer must see its changes. */
  readonly run: (args: ToolArgs) => ToolResult;
  readonly endsTurn?: boolean;
};

export type AgentToolCall = {
  id: string;
  type: "function";
  function: { name: string; arguments: string };
};

export type ChatMessage =
  | { role: "system"; content: string }
  | { role: "user"; content: string }
  | { role: "assistant"; content: string | null; tool_calls?: AgentToolCall[] }
  | { role: "tool"; tool_call_id: string; content: string };

export type ConfirmRequest = {
  tool: string;
  summary: string;
  args: ToolArgs;
  appliedSoFar: number;
};

export type AgentEvent =
  | { type: "text"; delta: string }
  | { type: "discard" }
  | { type: "message"; message: ChatMessage }
  | { type: "tool"; name: string; args: ToolArgs; result: ToolResult }
  | { type: "limit" };

/** A tool as the gateway receives it. */
export type GatewayTool = {
  type: "function";
  function: { name: string; description: string; parameters: ObjectSchema };
};

export type TurnResult = { content: string; toolCalls: AgentToolCall[] };

export type RunTurnArgs = {
  apiKey: string;
  model: string;
  messages: readonly ChatMessage[];
  tools: readonly GatewayTool[];
  signal?: AbortSignal;
  onText?: (delta: string) => void;
};

export type RunTurn = (args: RunTurnArgs) => Promise<TurnResult>;
