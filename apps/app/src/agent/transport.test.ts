import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from "vitest";
import { closedPortOrigin, errorAnswer, sse, startGatewayStandIn, textAnswer, type Reply, type StandIn } from "../../tests/support/gateway-stand-in";
import { AgentError, type AgentErrorKind } from "./errors";
import { makeRunTurn } from "./transport";
import type { ChatMessage, GatewayTool } from "./types";

const KEY = "sk-or-v1-stand-in-0123456789abcdef";
const messages: ChatMessage[] = [
  { role: "system", content: "You plan." },
  { role: "user", content: "Hi" },
];
const tools: GatewayTool[] = [{ type: "function", function: { name: "navigate", description: "Open a screen.", parameters: { type: "object", properties: {} } } }];

let gw: StandIn;
beforeAll(async () => {
  gw = await startGatewayStandIn({ key: KEY });
});
afterAll(() => gw.close());
afterEach(() => {
  gw.reset();
});

async function failure(p: Promise<unknown>): Promise<AgentError> {
  const err = await p.then(
    () => null,
    (e: unknown) => e,
  );
  expect(err).toBeInstanceOf(AgentError);
  return err as AgentError;
}

describe("runTurn against the stand-in", () => {
  it("posts the conversation with the key, streams the text piece by piece and returns it without reasoning", async () => {
    gw.script({
      chunks: [sse.text("<think>plan the"), sse.text(" day</think>"), sse.text("Done"), sse.text(".\n"), sse.done()],
      gapMs: 5,
    });
    const pieces: string[] = [];
    const result = await makeRunTurn(gw.origin)({ apiKey: KEY, model: "stand-in/small", messages, tools, onText: (d) => pieces.push(d) });

    expect(result).toEqual({ content: "Done.", toolCalls: [] });
    expect(pieces).toEqual(["<think>plan the", " day</think>", "Done", ".\n"]);
    const [req] = gw.requests;
    expect(req.path).toBe("/api/v1/chat/completions");
    expect(req.headers.authorization).toBe(`Bearer ${KEY}`);
    expect(req.headers["content-type"]).toBe("application/json");
    expect(req.headers["x-title"]).toBe("morvanith");
    expect(req.headers["http-referer"]).toMatch(/^https:\/\//);
    expect(Object.keys(req.body as object)).toEqual(["model", "messages", "tools", "stream", "provider"]);
    expect(req.body).toMatchObject({ model: "stand-in/small", messages, tools, stream: true, provider: { data_collection: "deny" } });
  });

  it("leaves the tools member out when there are none, and keeps a null assistant content", async () => {
    gw.script(textAnswer("ok"));
    const withNull: ChatMessage[] = [...messages, { role: "assistant", content: null, tool_calls: [] }];
    await makeRunTurn(gw.origin)({ apiKey: KEY, model: "m", messages: withNull, tools: [] });
    expect(gw.requests[0].body).not.toHaveProperty("tools");
    expect(gw.requests[0].rawBody).toContain('"content":null');
  });

  it("merges tool-call fragments by index and orders the calls by index", async () => {
    gw.script({
      chunks: [
        sse.call({ index: 1, id: "b", name: "second", arguments: "{}" }),
        sse.call({ index: 0, id: "a", name: "first", arguments: '{"ro' }),
        sse.call({ index: 0, arguments: 'ute":' }),
        sse.call({ index: 0, arguments: '"/tasks"}' }),
        sse.done(),
      ],
    });
    const { toolCalls } = await makeRunTurn(gw.origin)({ apiKey: KEY, model: "m", messages, tools });
    expect(toolCalls).toEqual([
      { id: "a", type: "function", function: { name: "first", arguments: '{"route":"/tasks"}' } },
      { id: "b", type: "function", function: { name: "second", arguments: "{}" } },
    ]);
  });

  it("decodes a character split across two chunks", async () => {
    const bytes = new TextEncoder().encode(sse.text("Zürich 🗓"));
    const cut = bytes.indexOf(0xf0) + 2; // inside the four-byte calendar sign
    gw.script({ chunks: [bytes.slice(0, cut), bytes.slice(cut), sse.done()], gapMs: 5 });
    const result = await makeRunTurn(gw.origin)({ apiKey: KEY, model: "m", messages, tools });
    expect(result.content).toBe("Zürich 🗓");
  });

  it("stops reading at the end marker even when the gateway keeps the connection open", async () => {
    gw.script({ chunks: [sse.text("Hi"), sse.done(), sse.text(" ignored")], then: "hang" });
    const left = gw.clientLeft();
    const result = await makeRunTurn(gw.origin)({ apiKey: KEY, model: "m", messages, tools });
    expect(result.content).toBe("Hi");
    await left; // the reader was cancelled, so the socket went away
  });
});

describe("every failure is an AgentError of its kind", () => {
  const json = (status: number, message: string): Reply => errorAnswer(status, message);
  const cases: [string, Reply, AgentErrorKind, number, string][] = [
    // what the gateway answers                          kind            status  message
    ["401", json(401, "User not found."), "auth", 401, "User not found."],
    ["403", json(403, "Key disabled"), "auth", 403, "Key disabled"],
    ["402", json(402, "Insufficient credits"), "credit", 402, "Insufficient credits"],
    ["404", json(404, "No endpoints found"), "model", 404, "No endpoints found"],
    ["429", json(429, "Rate limit exceeded"), "rate_limit", 429, "Rate limit exceeded"],
    ["400 not a valid model", json(400, "x/y is Not a valid model ID"), "model", 400, "x/y is Not a valid model ID"],
    ["404 data policy", json(404, "No endpoints found matching your data policy"), "data_policy", 404, "No endpoints found matching your data policy"],
    ["500 with JSON", json(500, "Internal"), "server", 500, "Internal"],
    ["502 without JSON", { status: 502, contentType: "text/html", chunks: ["<html>Bad gateway</html>"] }, "server", 502, "OpenRouter returned 502"],
    ["503 with an empty body", { status: 503, chunks: [] }, "server", 503, "OpenRouter returned 503"],
    ["an error in the stream", { chunks: [sse.text("Partly"), sse.error(429, "Slow down"), sse.done()] }, "rate_limit", 429, "Slow down"],
    ["a stream error without code or message", { chunks: [sse.error(undefined, undefined)] }, "server", 0, "unknown error"],
    ["a stream error about the data policy", { chunks: [sse.error(404, "data policy")] }, "data_policy", 404, "data policy"],
    ["a socket dropped mid-answer", { chunks: [sse.text("Half")], gapMs: 20, then: "drop" }, "network", 0, "The connection dropped mid-answer"],
  ];
  it.each(cases)("%s", async (_name, reply, kind, status, message) => {
    gw.script(reply);
    const err = await failure(makeRunTurn(gw.origin)({ apiKey: KEY, model: "m", messages, tools }));
    expect({ kind: err.kind, status: err.status, message: err.message, name: err.name }).toEqual({ kind, status, message, name: "AgentError" });
  });

  it("a closed port is a network error", async () => {
    const err = await failure(makeRunTurn(await closedPortOrigin())({ apiKey: KEY, model: "m", messages, tools }));
    expect([err.kind, err.status, err.message]).toEqual(["network", 0, "Could not reach OpenRouter"]);
  });

  it("a wrong key is refused by the gateway as auth", async () => {
    const err = await failure(makeRunTurn(gw.origin)({ apiKey: "sk-or-wrong", model: "m", messages, tools }));
    expect(err.kind).toBe("auth");
  });

  it("stopping mid-stream is aborted, and the text already forwarded stays with the caller", async () => {
    gw.script({ chunks: [sse.text("Hel"), sse.text("lo")], then: "hang" });
    const stop = new AbortController();
    const pieces: string[] = [];
    const left = gw.clientLeft();
    const err = await failure(
      makeRunTurn(gw.origin)({
        apiKey: KEY,
        model: "m",
        messages,
        tools,
        signal: stop.signal,
        onText: (d) => {
          pieces.push(d);
          if (pieces.join("") === "Hello") stop.abort();
        },
      }),
    );
    expect([err.kind, err.status, err.message]).toEqual(["aborted", 0, "cancelled"]);
    expect(pieces.join("")).toBe("Hello");
    await left;
  });

  it("stopping before the answer comes is aborted", async () => {
    const stop = new AbortController();
    stop.abort();
    const err = await failure(makeRunTurn(gw.origin)({ apiKey: KEY, model: "m", messages, tools, signal: stop.signal }));
    expect(err.kind).toBe("aborted");
  });
});

describe("the key stays out of every error", () => {
  it("a gateway message that quotes the key keeps it blanked, and nothing is logged", async () => {
    const logged = [vi.spyOn(console, "log"), vi.spyOn(console, "warn"), vi.spyOn(console, "error")];
    const run = makeRunTurn(gw.origin);
    const errors: AgentError[] = [];
    gw.script(errorAnswer(400, `Key ${KEY} is malformed`));
    errors.push(await failure(run({ apiKey: KEY, model: "m", messages, tools })));
    gw.script({ chunks: [sse.error(401, `bad key ${KEY}`)] });
    errors.push(await failure(run({ apiKey: KEY, model: "m", messages, tools })));
    gw.script({ chunks: [sse.text("x")], then: "drop" });
    errors.push(await failure(run({ apiKey: KEY, model: "m", messages, tools })));
    errors.push(await failure(makeRunTurn(await closedPortOrigin())({ apiKey: KEY, model: "m", messages, tools })));

    for (const err of errors) {
      const everything = [err.message, err.stack ?? "", JSON.stringify(err), String(err), String(err.cause ?? "")].join("\n");
      expect(everything).not.toContain(KEY);
    }
    expect(errors[0].message).toBe("Key [key] is malformed");
    for (const spy of logged) {
      expect(spy).not.toHaveBeenCalled();
      spy.mockRestore();
    }
  });
});

describe("the gateway stand-in", () => {
  it("answers the browser's preflight, the model list and the key check as the real program would need", async () => {
    const pre = await fetch(`${gw.origin}/api/v1/chat/completions`, {
      method: "OPTIONS",
      headers: { Origin: "morvanith://localhost", "Access-Control-Request-Method": "POST", "Access-Control-Request-Headers": "authorization,content-type,http-referer,x-title" },
    });
    expect(pre.status).toBe(204);
    expect(pre.headers.get("access-control-allow-origin")).toBe("*");
    expect(pre.headers.get("access-control-allow-headers")).toMatch(/Authorization.*Content-Type.*HTTP-Referer.*X-Title/);

    const models = await (await fetch(`${gw.origin}/api/v1/models`)).json();
    expect(models.data.map((m: { id: string }) => m.id)).toEqual(["stand-in/small", "stand-in/large"]);
    expect((await fetch(`${gw.origin}/api/v1/key`, { headers: { Authorization: `Bearer ${KEY}` } })).status).toBe(200);
    expect((await fetch(`${gw.origin}/api/v1/key`, { headers: { Authorization: "Bearer nope" } })).status).toBe(401);
  });
});
