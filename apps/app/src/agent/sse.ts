/**
 * Decoding of the gateway's server-sent event stream: lines into data
 * payloads, payloads into one answer. The decoder keeps only the unfinished
 * last line, so a long answer costs no more memory than its longest line.
 */
import type { AgentToolCall } from "./types";

const END_MARKER = "[DONE]";

export class SseDecoder {
  private buffer = "";
  private finished = false;

  get done(): boolean {
    return this.finished;
  }

  /** The data payloads completed by this piece of text, in order. */
  push(text: string): string[] {
    if (this.finished) return [];
    // The buffer holds no line feed, so the search resumes where the new text begins.
    const searchFrom = this.buffer.length;
    this.buffer += text;
    const payloads: string[] = [];
    let start = 0;
    for (let nl = this.buffer.indexOf("\n", searchFrom); nl >= 0; nl = this.buffer.indexOf("\n", start)) {
      const line = this.buffer.slice(start, nl).trim();
      start = nl + 1;
      if (!line.startsWith("data:")) continue;
      const payload = line.slice(5).trim();
      if (payload === END_MARKER) {
        this.finished = true;
        this.buffer = "";
        return payloads;
      }
      payloads.push(payload);
    }
    this.buffer = start === 0 ? this.buffer : this.buffer.slice(start);
    return payloads;
  }
}

export type StreamError = { code: number; message: string };

type CallParts = { id: string; name: string; arguments: string };

function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === "object" && v !== null && !Array.isArray(v);
}

export class TurnAccumulator {
  content = "";
  private calls = new Map<number, CallParts>();
  private error: StreamError | null = null;

  handle(payload: string): void {
    let event: unknown;
    try {
      event = JSON.parse(payload);
    } catch {
      return;
    }
    if (!isRecord(event)) return;
    if (isRecord(event.error)) {
      const code = Number(event.error.code ?? 0);
      const message = event.error.message;
      this.error = {
        code: Number.isFinite(code) ? code : 0,
        message: message === undefined || message === null ? "unknown error" : String(message),
      };
    }
    const choice = Array.isArray(event.choices) ? event.choices[0] : undefined;
    if (!isRecord(choice) || !isRecord(choice.delta)) return;
    const delta = choice.delta;
    if (typeof delta.content === "string") this.content += delta.content;
    if (!Array.isArray(delta.tool_calls)) return;
    for (const fragment of delta.tool_calls) {
      if (!isRecord(fragment)) continue;
      const index = fragment.index === undefined ? 0 : Number(fragment.index);
      const entry = this.calls.get(index) ?? { id: "", name: "", arguments: "" };
      if (typeof fragment.id === "string" && fragment.id !== "") entry.id = fragment.id;
      const fn = isRecord(fragment.function) ? fragment.function : {};
      if (typeof fn.name === "string" && fn.name !== "") entry.name = fn.name;
      if (typeof fn.arguments === "string") entry.arguments += fn.arguments;
      this.calls.set(index, entry);
    }
  }

  result(): { content: string; toolCalls: AgentToolCall[]; error: StreamError | null } {
    const toolCalls = [...this.calls.entries()]
      .sort(([a], [b]) => a - b)
      .map(([, c]) => ({ id: c.id, type: "function" as const, function: { name: c.name, arguments: c.arguments } }));
    return { content: this.content, toolCalls, error: this.error };
  }
}
