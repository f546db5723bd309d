import { describe, expect, it } from "vitest";
import { buildDefines, checkGatewayOrigin, webBuildSettings } from "../../build-settings.ts";
import { GATEWAY_ORIGIN, OPENROUTER_KEY_URL, OPENROUTER_MODELS_URL, OPENROUTER_URL } from "./gateway";

describe("the gateway origin build setting", () => {
  it.each([
    // origin                         test build  accepted
    ["https://openrouter.example", false, true],
    ["https://gw.example:8443", false, true],
    ["http://gw.example", false, false],
    ["http://gw.example", true, false],
    ["http://127.0.0.1:8787", false, false],
    ["http://127.0.0.1:8787", true, true],
    ["http://localhost", true, true],
    ["http://127.0.0.1.example.com", true, false],
    ["https://gw.example/api", false, false],
    ["https://gw.example/", false, false],
    ["https://user:pw@gw.example", false, false],
    ["gw.example", false, false],
    ["ftp://gw.example", true, false],
    ["", false, false],
  ])("%j (test build %s) accepted: %s", (origin, testBuild, accepted) => {
    if (accepted) expect(checkGatewayOrigin(origin, testBuild)).toBe(origin);
    else expect(() => checkGatewayOrigin(origin, testBuild)).toThrow(/MORVANITH_LLM_ORIGIN/);
  });

  it("takes an override from the environment and refuses a bad one", () => {
    expect(webBuildSettings({ MORVANITH_LLM_ORIGIN: "http://127.0.0.1:9", MORVANITH_TEST_BUILD: "1" }).llmOrigin).toBe("http://127.0.0.1:9");
    expect(() => webBuildSettings({ MORVANITH_LLM_ORIGIN: "http://127.0.0.1:9" })).toThrow(/must be https/);
    expect(buildDefines(webBuildSettings({})).__MORVANITH_LLM_ORIGIN__).toBe(JSON.stringify(webBuildSettings({}).llmOrigin));
  });

  it("the page's addresses are the built origin with the fixed paths", () => {
    expect([OPENROUTER_URL, OPENROUTER_MODELS_URL, OPENROUTER_KEY_URL]).toEqual([
      `${GATEWAY_ORIGIN}/api/v1/chat/completions`,
      `${GATEWAY_ORIGIN}/api/v1/models`,
      `${GATEWAY_ORIGIN}/api/v1/key`,
    ]);
  });
});
