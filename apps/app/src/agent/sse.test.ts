import fc from "fast-check";
import { describe, expect, it } from "vitest";
import { isMalformed, stripReasoning } from "./answer-text";
import { kindForError, kindForStatus } from "./errors";
import { SseDecoder, TurnAccumulator } from "./sse";

/** Runs a whole stream through a decoder in the given pieces. */
function decodeAll(pieces: string[]): { payloads: string[]; done: boolean } {
  const d = new SseDecoder();
  const payloads = pieces.flatMap((p) => d.push(p));
  return { payloads, done: d.done };
}

/** Cuts a text at the given points (each taken modulo its length). */
function cut(text: string, points: number[]): string[] {
  const at = [...new Set(points.map((p) => p % (text.length + 1)))].sort((a, b) => a - b);
  const out: string[] = [];
  let prev = 0;
  for (const p of at) {
    out.push(text.slice(prev, p));
    prev = p;
  }
  out.push(text.slice(prev));
  return out;
}

describe("SseDecoder", () => {
  // An independent model of a stream: what the lines are, and which payloads
  // a reader should see, whatever the line endings and chunking.
  const line = fc.oneof(
    fc.string({ unit: "grapheme", maxLength: 12 }).map((s) => ({ text: `data: ${JSON.stringify({ t: s })}`, payload: JSON.stringify({ t: s }) })),
    fc.string({ unit: "grapheme", maxLength: 8 }).map((s) => ({ text: `: ${s.replace(/[\r\n]/g, "")}`, payload: null })),
    fc.constantFrom("event: message", "id: 7", "", "retry: 10").map((text) => ({ text, payload: null })),
  );
  const stream = fc.record({
    before: fc.array(line, { maxLength: 12 }),
    after: fc.array(line, { maxLength: 4 }),
    withDone: fc.boolean(),
    crlf: fc.boolean(),
    cuts: fc.array(fc.nat(), { maxLength: 20 }),
  });

  it("gives the same payloads however the bytes are chunked and whatever the line endings", () => {
    fc.assert(
      fc.property(stream, ({ before, after, withDone, crlf, cuts }) => {
        const eol = crlf ? "\r\n" : "\n";
        const lines = [...before.map((l) => l.text), ...(withDone ? ["data: [DONE]", ...after.map((l) => l.text)] : [])];
        const text = lines.map((l) => l + eol).join("");
        const expected = before.flatMap((l) => (l.payload === null ? [] : [l.payload]));
        // the cuts fall anywhere, also between CR and LF and inside "data:"
        const result = decodeAll(cut(text, cuts));
        expect(result.payloads).toEqual(expected);
        expect(result.done).toBe(withDone);
      }),
    );
  });

  it("decodes bytes split inside a multi-byte character when fed through a streaming text decoder", () => {
    fc.assert(
      fc.property(fc.array(fc.string({ unit: "grapheme", maxLength: 10 }), { maxLength: 8 }), fc.array(fc.nat(), { maxLength: 16 }), (texts, cuts) => {
        const body = new TextEncoder().encode(texts.map((t) => `data: ${JSON.stringify(t)}\n\n`).join("") + "data: [DONE]\n\n");
        const points = [...new Set(cuts.map((c) => c % (body.length + 1)))].sort((a, b) => a - b);
        const utf8 = new TextDecoder();
        const d = new SseDecoder();
        const payloads: string[] = [];
        let prev = 0;
        for (const p of [...points, body.length]) {
          payloads.push(...d.push(utf8.decode(body.slice(prev, p), { stream: true })));
          prev = p;
        }
        expect(payloads.map((p) => JSON.parse(p))).toEqual(texts);
      }),
    );
  });

  it("holds an unfinished line until its line feed, and never handles one the body ends without", () => {
    const d = new SseDecoder();
    expect(d.push('data: {"a"')).toEqual([]);
    expect(d.push(":1}\r")).toEqual([]);
    expect(d.push("\n")).toEqual(['{"a":1}']);
    expect(d.push("data: tail")).toEqual([]);
    expect(d.done).toBe(false);
  });

  it("ignores everything after the end marker, in the same chunk and later", () => {
    const d = new SseDecoder();
    expect(d.push("data: 1\ndata: [DONE]\ndata: 2\n")).toEqual(["1"]);
    expect(d.push("data: 3\n")).toEqual([]);
    expect(d.done).toBe(true);
  });
});

describe("TurnAccumulator", () => {
  it("joins text deltas, skips payloads that are not JSON, and ignores reasoning fields", () => {
    const acc = new TurnAccumulator();
    for (const p of [
      '{"choices":[{"delta":{"content":"Hel","reasoning":"hmm"}}]}',
      "not json",
      '{"choices":[]}',
      '{"choices":[{"delta":{"content":"lo"}}]}',
      '{"choices":[{"delta":{"content":null}}]}',
    ])
      acc.handle(p);
    expect(acc.result()).toEqual({ content: "Hello", toolCalls: [], error: null });
  });

  it("replaces ids and names, joins arguments in arrival order, and keeps the last stream error", () => {
    const acc = new TurnAccumulator();
    acc.handle('{"choices":[{"delta":{"tool_calls":[{"id":"c1","function":{"name":"get_task","arguments":"{\\"id\\""}}]}}]}');
    acc.handle('{"choices":[{"delta":{"tool_calls":[{"index":0,"function":{"arguments":":\\"t1\\"}"}}]}}]}');
    acc.handle('{"error":{"code":502,"message":"first"}}');
    acc.handle('{"error":{"code":"429","message":"second"}}');
    expect(acc.result()).toEqual({
      content: "",
      toolCalls: [{ id: "c1", type: "function", function: { name: "get_task", arguments: '{"id":"t1"}' } }],
      error: { code: 429, message: "second" },
    });
  });
});

describe("answer text", () => {
  it.each([
    // raw answer                                      visible content
    ["<think>weigh the options</think>Done.", "Done."],
    ["<think>a\nb</think> x <think>c</think> y", "x  y"],
    ["still thinking</think> Done.", "Done."],
    ["a</think>b</think> Done.", "Done."],
    ["  plain  ", "plain"],
    ["<think>never closed", "<think>never closed"],
  ])("stripReasoning(%j) = %j", (raw, visible) => {
    expect(stripReasoning(raw)).toBe(visible);
  });

  it.each([
    // text                                                 malformed
    ['<tool_call>{"name":"create_task"}</tool_call>', true],
    ["<|im_start|>assistant", true],
    ["<function=create_task>", true],
    ["<parameter=title>", true],
    ["<UNK>", true],
    ["</FUNCTION_CALLS>", true],
    ["<tools>", true],
    ["I will call the function create_task for you.", false],
    ["a < b and c > d", false],
    ["<| |>", false],
    // Planner text quoted in an answer is not a call, whatever tag names it holds.
    ['Done: renamed "Sort the <tools> drawer".', false],
    ["Your tasks:\n- Sort the <tools> drawer\n- Check </function_calls> notes", false],
    ['<tool_call>\n{"name":"create_task"}\n</tool_call>', true],
    ["<function_calls><invoke>", true],
  ])("isMalformed(%j) = %s", (text, expected) => {
    expect(isMalformed(text)).toBe(expected);
  });
});

describe("kind mapping", () => {
  it.each([
    // status  message                        kind
    [401, "", "auth"],
    [403, "", "auth"],
    [402, "", "credit"],
    [429, "", "rate_limit"],
    [404, "", "model"],
    [400, "Not A Valid Model", "model"],
    [401, "blocked by your DATA POLICY", "data_policy"],
    [500, "", "server"],
    [0, "", "server"],
  ])("kindForError(%i, %j) = %s", (status, message, kind) => {
    expect(kindForError(status, message)).toBe(kind);
  });

  it("kindForStatus knows no model or data-policy kind", () => {
    expect(kindForStatus(404)).toBe("server");
  });
});
