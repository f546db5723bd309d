// Throughput of the agent's stream decoding on a 5 MB scripted answer:
// bytes in 16 KiB chunks through the UTF-8 decoder, the line decoder and the
// answer accumulator, first in memory (the decoder alone), then end to end
// over real HTTP from the local gateway stand-in. Budget: 50 MB/s.
import { loadavg } from "node:os";
import { afterAll, beforeAll, describe, it } from "vitest";

import { SseDecoder, TurnAccumulator } from "@/agent/sse";
import { makeRunTurn } from "@/agent/transport";

import { sse, startGatewayStandIn, type StandIn } from "../tests/support/gateway-stand-in";
import { median } from "./support";

const TARGET_BYTES = 5 * 1024 * 1024;
const CHUNK = 16 * 1024;
const RUNS = 7;

// One streamed event in the shape gateways send: the envelope members the
// transport ignores come with every delta.
function event(i: number, content: string): string {
  return sse.data({
    id: "gen-1765951234-AbCdEfGhIjKlMnOpQrSt",
    provider: "StandIn",
    model: "stand-in/large",
    object: "chat.completion.chunk",
    created: 1765951234,
    choices: [{ index: 0, delta: { role: "assistant", content }, finish_reason: null, native_finish_reason: null, logprobs: null }],
    ...(i % 50 === 0 ? { system_fingerprint: null } : {}),
  });
}

// Deltas as models send them: a few words each, some outside ASCII, with a
// keep-alive comment now and then and a tool call at the end.
function scriptedStream(): Uint8Array {
  const words = ["plan", "the", "morning", "run,", "then", "Zürich", "call", "—", "déjà", "vu", "🗓", "review\n"];
  const parts: string[] = [];
  let size = 0;
  for (let i = 0; size < TARGET_BYTES; i++) {
    const delta = `${words[i % words.length]} ${words[(i * 7) % words.length]} `;
    const line = i % 200 === 0 ? ": keep-alive\r\n\r\n" + event(i, delta) : event(i, delta);
    parts.push(line);
    size += Buffer.byteLength(line);
  }
  parts.push(sse.call({ index: 0, id: "c1", name: "create_task", arguments: '{"title":"Run"}' }), sse.done());
  return new TextEncoder().encode(parts.join(""));
}

function chunks(bytes: Uint8Array): Uint8Array[] {
  const out: Uint8Array[] = [];
  for (let i = 0; i < bytes.length; i += CHUNK) out.push(bytes.subarray(i, i + CHUNK));
  return out;
}

function decodeInMemory(pieces: Uint8Array[]): number {
  const utf8 = new TextDecoder();
  const decoder = new SseDecoder();
  const answer = new TurnAccumulator();
  let forwarded = 0;
  for (const piece of pieces) {
    for (const payload of decoder.push(utf8.decode(piece, { stream: true }))) {
      answer.handle(payload);
      forwarded += answer.takeNewText().length;
    }
    if (decoder.done) break;
  }
  const { toolCalls } = answer.result();
  if (toolCalls.length !== 1) throw new Error("the scripted stream was not decoded whole");
  return forwarded;
}

const mbPerS = (bytes: number, ms: number) => bytes / 1e6 / (ms / 1000);

describe("agent stream decoding", () => {
  let gw: StandIn;
  const body = scriptedStream();
  const pieces = chunks(body);

  beforeAll(async () => {
    gw = await startGatewayStandIn();
  });
  afterAll(() => gw.close());

  it(`decodes a ${(body.length / 1e6).toFixed(1)} MB stream`, async () => {
    decodeInMemory(pieces); // warm-up
    const memory: number[] = [];
    for (let r = 0; r < RUNS; r++) {
      const t0 = performance.now();
      decodeInMemory(pieces);
      memory.push(performance.now() - t0);
    }

    const run = makeRunTurn(gw.origin);
    gw.respond(() => ({ chunks: pieces }));
    const wire: number[] = [];
    for (let r = 0; r < RUNS + 1; r++) {
      let streamed = 0;
      const t0 = performance.now();
      const result = await run({ apiKey: "k", model: "m", messages: [], tools: [], onText: (d) => (streamed += d.length) });
      const ms = performance.now() - t0;
      if (result.toolCalls.length !== 1 || streamed === 0) throw new Error("the stand-in's answer was not decoded whole");
      if (r > 0) wire.push(ms); // the first run warms the connection up
    }

    const mem = median(memory);
    const net = median(wire);
    console.log(
      `[agent decoder] ${(body.length / 1e6).toFixed(2)} MB in ${pieces.length} chunks: ` +
        `in memory ${mem.toFixed(1)} ms = ${mbPerS(body.length, mem).toFixed(0)} MB/s; ` +
        `over HTTP from the stand-in ${net.toFixed(1)} ms = ${mbPerS(body.length, net).toFixed(0)} MB/s ` +
        `(budget 50 MB/s; median of ${RUNS}; load average ${loadavg()[0].toFixed(1)})`,
    );
  });
});
