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
    const buffer = this.buffer;
    for (let nl = buffer.indexOf("\n", searchFrom); nl >= 0; nl = buffer.indexOf("\n", start)) {
      const lineStart = start;
      start = nl + 1;
      // Nearly every line is "data: {...}" with nothing around it; only the
      // others need the line cut out and trimmed before the prefix test.
      let payload: string;
      if (buffer.startsWith("data:", lineStart)) {
        payload = buffer.slice(lineStart + 5, nl).trim();
      } else {
        const line = buffer.slice(lineStart, nl).trim();
        if (!line.startsWith("data:")) continue;
        payload = line.slice(5).trim();
      }
      if (payload === END_MARKER) {
        this.finished = true;
        this.buffer = "";
        return payloads;
      }
      payloads.push(payload);
    }
    this.buffer = start === 0 ? buffer : buffer.slice(start);
    return payloads;
  }
}

export type StreamError = { code: number; message: string };

type CallParts = { id: string; name: string; arguments: string };

function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === "object" && v !== null && !Array.isArray(v);
}

export class TurnAccumulator {
  // Text is kept as its pieces and joined once: appending to one string and
  // reading its new tail after every payload copies the whole answer each
  // time, which turns a long answer quadratic.
  private parts: string[] = [];
  private unforwarded: string[] = [];
  private calls = new Map<number, CallParts>();
  private error: StreamError | null = null;
  private finishedAnswer = false;

  /** Whether the gateway said the answer is complete (a finish reason came). */
  get finished(): boolean {
    return this.finishedAnswer;
  }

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
    if (isRecord(choice) && typeof choice.finish_reason === "string" && choice.finish_reason !== "") this.finishedAnswer = true;
    if (!isRecord(choice) || !isRecord(choice.delta)) return;
    const delta = choice.delta;
    if (typeof delta.content === "string" && delta.content !== "") {
      this.parts.push(delta.content);
      this.unforwarded.push(delta.content);
    }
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

  /** The raw text added since the last call, reasoning included; empty when none. */
  takeNewText(): string {
    if (this.unforwarded.length === 0) return "";
    const text = this.unforwarded.join("");
    this.unforwarded = [];
    return text;
  }

  result(): { content: string; toolCalls: AgentToolCall[]; error: StreamError | null } {
    const toolCalls = [...this.calls.entries()]
      .sort(([a], [b]) => a - b)
      .map(([, c]) => ({ id: c.id, type: "function" as const, function: { name: c.name, arguments: c.arguments } }));
    return { content: this.parts.join(""), toolCalls, error: this.error };
  }
}
