/**
 * One model call: post the conversation to the gateway, stream the answer
 * back, hand the text on as it arrives, and assemble the finished answer.
 *
 * The user's key goes into the Authorization header and nowhere else. No
 * error built here mentions the request, its headers or its options, and a
 * gateway message that quotes the key has it blanked before it is kept.
 */
import { stripReasoning } from "./answer-text";
import { AgentError, kindForError } from "./errors";
import { GATEWAY_ORIGIN, SITE_URL, gatewayUrls } from "./gateway";
import { SseDecoder, TurnAccumulator } from "./sse";
import type { RunTurn, RunTurnArgs, TurnResult } from "./types";

const TITLE = "morvanith";

function isAbort(err: unknown, signal: AbortSignal | undefined): boolean {
  return signal?.aborted === true || (err instanceof Error && err.name === "AbortError");
}

/** The gateway's own message with any copy of the key blanked out. */
export function withoutKey(message: string, apiKey: string): string {
  return apiKey === "" ? message : message.split(apiKey).join("[key]");
}

async function failureMessage(res: Response): Promise<string> {
  let text = "";
  try {
    text = await res.text();
  } catch {
    text = "";
  }
  try {
    const body: unknown = JSON.parse(text);
    const error = (body as { error?: { message?: unknown } } | null)?.error;
    if (error && typeof error.message === "string" && error.message !== "") return error.message;
  } catch {
    // not JSON: fall through to the status text
  }
  return `OpenRouter returned ${res.status}`;
}

export function requestBody(args: Pick<RunTurnArgs, "model" | "messages" | "tools">): string {
  return JSON.stringify({
    model: args.model,
    messages: args.messages,
    ...(args.tools.length > 0 ? { tools: args.tools } : {}),
    stream: true,
    provider: { data_collection: "deny" },
  });
}

/** How long the gateway may send nothing at all before the call is given up. */
export const STALL_MS = 120_000;

/** A transport bound to one gateway origin. */
export function makeRunTurn(origin: string, options: { stallMs?: number } = {}): RunTurn {
  const url = gatewayUrls(origin).chat;
  const stallMs = options.stallMs ?? STALL_MS;
  return async ({ apiKey, model, messages, tools, signal: outer, onText }: RunTurnArgs): Promise<TurnResult> => {
    // The request listens to its own signal: the caller's stop, or the
    // watchdog when the gateway goes silent without closing the connection.
    const own = new AbortController();
    let stalled = false;
    let watchdog: ReturnType<typeof setTimeout> | null = null;
    const quiet = () => {
      if (watchdog !== null) clearTimeout(watchdog);
      watchdog = setTimeout(() => {
        stalled = true;
        own.abort();
      }, stallMs);
    };
    const onOuterAbort = () => own.abort();
    if (outer?.aborted) own.abort();
    else outer?.addEventListener("abort", onOuterAbort);
    const signal = own.signal;
    const failed = (err: unknown, fallback: AgentError): AgentError => {
      if (stalled) return new AgentError("stalled", 0, "OpenRouter sent nothing for too long");
      if (outer?.aborted || isAbort(err, signal)) return new AgentError("aborted", 0, "cancelled");
      return fallback;
    };
    quiet();
    try {
      return await readAnswer();
    } finally {
      if (watchdog !== null) clearTimeout(watchdog);
      outer?.removeEventListener("abort", onOuterAbort);
    }

    async function readAnswer(): Promise<TurnResult> {
      let res: Response;
      try {
        res = await fetch(url, {
          method: "POST",
          headers: {
            Authorization: `Bearer ${apiKey}`,
            "Content-Type": "application/json",
            "HTTP-Referer": SITE_URL,
            "X-Title": TITLE,
          },
          body: requestBody({ model, messages, tools }),
          signal,
        });
      } catch (err) {
        throw failed(err, new AgentError("network", 0, "Could not reach OpenRouter"));
      }
      quiet();

      if (!res.ok) {
        const message = withoutKey(await failureMessage(res), apiKey);
        throw new AgentError(kindForError(res.status, message), res.status, message);
      }
      if (!res.body) throw new AgentError("server", res.status, "OpenRouter returned an empty stream");

      const reader = res.body.getReader();
      const text = new TextDecoder("utf-8");
      const decoder = new SseDecoder();
      const answer = new TurnAccumulator();
      const take = (piece: string) => {
        for (const payload of decoder.push(piece)) {
          answer.handle(payload);
          const delta = answer.takeNewText();
          if (delta !== "") onText?.(delta);
        }
      };
      try {
        for (;;) {
          const { done, value } = await reader.read();
          quiet();
          if (done) {
            take(text.decode());
            break;
          }
          take(text.decode(value, { stream: true }));
          if (decoder.done) break;
        }
      } catch (err) {
        throw failed(err, new AgentError("network", 0, "The connection dropped mid-answer"));
      } finally {
        // An abandoned stream must not stay open.
        try {
          await reader.cancel();
        } catch {
          /* already closed */
        }
        try {
          reader.releaseLock();
        } catch {
          /* already released */
        }
      }

      const { content, toolCalls, error } = answer.result();
      if (error) {
        const message = withoutKey(error.message, apiKey);
        throw new AgentError(kindForError(error.code, message), error.code, message);
      }
      // A body that ends with neither the end marker nor a finish reason was
      // cut short: its text is not the whole answer and its calls may be partial.
      if (!decoder.done && !answer.finished) throw new AgentError("cut_off", 0, "The answer ended before it was complete");
      return { content: stripReasoning(content), toolCalls };
    }
  };
}

/** The transport of this build's gateway. */
export const runTurn: RunTurn = (args) => makeRunTurn(GATEWAY_ORIGIN)(args);
