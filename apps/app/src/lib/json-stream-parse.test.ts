import { describe, expect, it } from "vitest";

import { JsonStreamParser, parseJsonBytes } from "./json-stream-parse";

// Every text in pieces cut at every place (and in one piece), with slices of
// one element and of many, against JSON.parse of the whole text.
function parseInPieces(text: string, cut: number, sliceChars: number): unknown {
  const parser = new JsonStreamParser(sliceChars);
  for (let i = 0; i < text.length; i += cut) parser.push(text.slice(i, i + cut));
  return parser.end();
}

function outcome(run: () => unknown): { value: unknown } | { error: string } {
  try {
    return { value: run() };
  } catch (error) {
    return { error: error instanceof SyntaxError ? "SyntaxError" : String(error) };
  }
}

function sameAsJsonParse(text: string) {
  const expected = outcome(() => JSON.parse(text));
  for (const sliceChars of [0, 3, 1 << 20]) {
    for (let cut = 1; cut <= text.length; cut++) {
      const got = outcome(() => parseInPieces(text, cut, sliceChars));
      expect(got, `${JSON.stringify(text)} cut every ${cut}, slices of ${sliceChars}`).toEqual(expected);
      if ("value" in got && "value" in expected) {
        expect(Object.keys(got.value as object), JSON.stringify(text)).toEqual(Object.keys(expected.value as object));
      }
    }
  }
}

describe("JSON in pieces", () => {
  it.each([
    ['{"ledger":[{"id":"a","n":1},{"id":"b","tags":["x,]}",{"y":"\\"]"}]}],"profile":{"name":"Zoë ✓ \\u2028","createdAt":"t"},"v":3}'],
    [' \n{ "a" : [ 1 , [2,3] , {"b":[]} ] , "b" : [ ] ,"c":null,"d":"}\\\\","e":-1.5e3 , "f" : true}\r\n'],
    ['{"a":[1],"a":[2,3]}'],
    ['{"__proto__":[1],"constructor":{"__proto__":2}}'],
    ["{}"],
    ['{"k\\"ey":[ "a" ]}'],
    ['{"a":["x\\\\\\\\","\\\\\\"y]",1,"\\\\"]}'],
    ['[1,2,{"a":3}]'],
    ['"text"'],
    ["5"],
  ])("gives what JSON.parse gives for %s", (text) => {
    sameAsJsonParse(text);
  });

  it.each([
    ['{"a":[1,,2]}'],
    ['{"a":[1,2,]}'],
    ['{"a":[,1]}'],
    ['{"a":[1 2]}'],
    ['{"a":[{"b":1]]}'],
    ['{"a":[1}'],
    ['{"a":[1]'],
    ['{"a":1,}'],
    ['{"a":}'],
    ['{"a" 1}'],
    ["{a:1}"],
    ['{"a":[1] "b":2}'],
    ['{"a":1 "b":2}'],
    ['{"a":[1]}x'],
    ['{"a":[1]}}'],
    ['{"a":"\u0001"}'],
    ['{"a\n":1}'],
    ['{"a":[1]]}'],
    ["\ufeff{}"],
    [""],
    ["   "],
    ['{"a":[1]'],
  ])("refuses %j as JSON.parse does", (text) => {
    expect(() => JSON.parse(text)).toThrow(SyntaxError);
    sameAsJsonParse(text);
  });

  it("reads bytes cut inside a character, drops a byte-order mark, and stops at the size limit", async () => {
    const text = '{"ledger":[{"id":"Zoë ✓ 😀"}]}';
    const bytes = new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode(text)]);
    const stream = (chunk: number) =>
      new ReadableStream<Uint8Array>({
        start(controller) {
          for (let i = 0; i < bytes.length; i += chunk) controller.enqueue(bytes.slice(i, i + chunk));
          controller.close();
        },
      });
    for (const chunk of [1, 2, 5, bytes.length]) expect(await parseJsonBytes(stream(chunk))).toEqual(JSON.parse(text));
    class TooLarge extends Error {}
    await expect(parseJsonBytes(stream(4), { maxBytes: bytes.length - 1, tooLarge: () => new TooLarge() })).rejects.toBeInstanceOf(TooLarge);
    expect(await parseJsonBytes(stream(4), { maxBytes: bytes.length })).toEqual(JSON.parse(text));
  });
});
