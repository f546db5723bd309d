import { afterAll, beforeAll, beforeEach, describe, expect, it } from "vitest";

import { closedPortOrigin, errorAnswer, startGatewayStandIn, type StandIn } from "../../tests/support/gateway-stand-in";
import { AgentError } from "./errors";
import { makeCatalogue, pickDefault, type ModelEntry } from "./models";

const KEY = "sk-or-v1-stand-in-key";
let gw: StandIn;
let api: ReturnType<typeof makeCatalogue>;
beforeAll(async () => {
  gw = await startGatewayStandIn({ key: KEY });
  api = makeCatalogue(gw.origin);
});
afterAll(async () => {
  await gw.close();
});
beforeEach(() => gw.reset());

const json = (payload: unknown) => ({ contentType: "application/json", chunks: [JSON.stringify(payload)] });

async function failure(p: Promise<unknown>): Promise<AgentError> {
  const err = await p.then(
    () => null,
    (e: unknown) => e,
  );
  expect(err).toBeInstanceOf(AgentError);
  return err as AgentError;
}

describe("fetchModels", () => {
  it("keeps tool-capable models, free first in the gateway's order, and sends only the key header", async () => {
    gw.catalogue(
      json({
        data: [
          { id: "p/a", name: "Paid A", supported_parameters: ["tools"], pricing: { prompt: "0.1", completion: "0.2" } },
          { id: "x/no-params", name: "No params", pricing: { prompt: "0", completion: "0" } },
          { id: "p/b", supported_parameters: ["tools"], pricing: { prompt: "0", completion: "0.2" } },
          { id: "f/c", name: "Free C", supported_parameters: ["tools"], pricing: { prompt: "0", completion: "0" } },
          { id: "x/no-tools", name: "No tools", supported_parameters: ["temperature"], pricing: { prompt: "0", completion: "0" } },
          { id: "p/d", name: "No pricing", supported_parameters: ["tools"] },
          { id: "f/e", name: "Free E", supported_parameters: ["tools"], pricing: { prompt: 0, completion: "0.000" } },
        ],
      }),
    );
    const models = await api.fetchModels(KEY);
    expect(models).toEqual<ModelEntry[]>([
      { id: "f/c", name: "Free C", supportsTools: true, free: true },
      { id: "f/e", name: "Free E", supportsTools: true, free: true },
      { id: "p/a", name: "Paid A", supportsTools: true, free: false },
      { id: "p/b", name: "p/b", supportsTools: true, free: false },
      { id: "p/d", name: "No pricing", supportsTools: true, free: false },
    ]);
    expect(gw.requests[0].method).toBe("GET");
    expect(gw.requests[0].headers.authorization).toBe(`Bearer ${KEY}`);
  });

  it.each([
    { reply: errorAnswer(401, "User not found."), kind: "auth", status: 401, message: "User not found." },
    { reply: errorAnswer(402, "Insufficient credits"), kind: "credit", status: 402, message: "Insufficient credits" },
    { reply: { status: 429, contentType: "text/plain", chunks: ["slow down"] }, kind: "rate_limit", status: 429, message: "OpenRouter returned 429" },
    // A model error's wording does not apply to the catalogue: this is a plain server failure.
    { reply: errorAnswer(404, "not a valid model"), kind: "server", status: 404, message: "not a valid model" },
    { reply: { status: 503, chunks: [] }, kind: "server", status: 503, message: "OpenRouter returned 503" },
  ])("fails with kind $kind on status $status", async ({ reply, kind, status, message }) => {
    gw.catalogue(reply);
    const err = await failure(api.fetchModels(KEY));
    expect({ kind: err.kind, status: err.status, message: err.message }).toEqual({ kind, status, message });
  });

  it("fails, but not as a gateway error, when a success answer has no list", async () => {
    gw.catalogue(json({ models: [] }));
    const err = await api.fetchModels(KEY).catch((e: unknown) => e);
    expect(err).toBeInstanceOf(Error);
    expect(err).not.toBeInstanceOf(AgentError);
  });

  it("fails with kind network when nothing answers", async () => {
    const err = await failure(makeCatalogue(await closedPortOrigin()).fetchModels(KEY));
    expect({ kind: err.kind, status: err.status, message: err.message }).toEqual({ kind: "network", status: 0, message: "Could not reach OpenRouter" });
  });
});

describe("validateKey", () => {
  it("accepts the key the gateway knows and refuses another without failing", async () => {
    expect(await api.validateKey(KEY)).toBe(true);
    expect(await api.validateKey("sk-or-wrong")).toBe(false);
    gw.keyCheck({ status: 403, chunks: [] });
    expect(await api.validateKey(KEY)).toBe(false);
  });

  it.each([
    [402, "credit"],
    [429, "rate_limit"],
    [500, "server"],
  ] as const)("fails on status %i with kind %s", async (status, kind) => {
    gw.keyCheck(errorAnswer(status, `gateway says ${KEY}`));
    const err = await failure(api.validateKey(KEY));
    // The body is not read, so nothing the gateway echoes reaches the message.
    expect({ kind: err.kind, status: err.status, message: err.message }).toEqual({ kind, status, message: `OpenRouter returned ${status}` });
  });

  it("fails with kind network when nothing answers", async () => {
    const err = await failure(makeCatalogue(await closedPortOrigin()).validateKey(KEY));
    expect(err.kind).toBe("network");
  });
});

describe("pickDefault", () => {
  const m = (id: string, supportsTools = true): ModelEntry => ({ id, name: id, supportsTools, free: false });
  it.each([
    { models: [m("a/x"), m("qwen/qwen3.8-27b"), m("b/y")], pick: "qwen/qwen3.8-27b" },
    { models: [m("a/x"), m("b/y")], pick: "a/x" },
    { models: [m("a/x", false), m("b/y")], pick: "b/y" },
    { models: [m("qwen/qwen3.8-27b", false), m("b/y")], pick: "b/y" },
    { models: [], pick: null },
  ])("$pick", ({ models, pick }) => {
    expect(pickDefault(models)).toBe(pick);
  });
});
