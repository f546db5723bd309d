import { describe, expect, it } from "vitest";
import { localTimes, utcArgs, validate, type ObjectSchema } from "./validation";

const schema: ObjectSchema = {
  type: "object",
  properties: {
    title: { type: "string", description: "for the model only" },
    sphereId: { type: "string" },
    mode: { type: "string", enum: ["unlink", "delete"] },
    payout: { type: "number", minimum: 50, maximum: 100 },
    ratio: { type: "number", minimum: 0, maximum: 0.5 },
    done: { type: "boolean" },
    tags: { type: "array", items: { type: "string" } },
    items: {
      type: "array",
      items: { type: "object", properties: { dayKey: { type: "string" }, minutes: { type: "number" } }, required: ["dayKey"] },
    },
    escrow: { type: "object", properties: { payoutPercent: { type: "number", maximum: 23 } }, required: ["payoutPercent"] },
  },
  required: ["title", "sphereId"],
};
const base = { title: "Walk", sphereId: "s1" };

describe("validate", () => {
  it.each([
    // arguments                                                   error text
    [[], "arguments must be a JSON object"],
    ["text", "arguments must be a JSON object"],
    [null, "arguments must be a JSON object"],
    [{}, "title is required"],
    [{ title: "x" }, "sphereId is required"],
    [{ sphereId: 1 }, "title is required"],
    [{ ...base, title: null }, "title must be a string"],
    [{ ...base, mode: "Unlink" }, "mode must be one of: unlink, delete"],
    [{ ...base, payout: 49.5 }, "payout must be >= 50"],
    [{ ...base, payout: 100.01 }, "payout must be <= 100"],
    [{ ...base, ratio: 0.75 }, "ratio must be <= 0.5"],
    [{ ...base, payout: "60" }, "payout must be a number"],
    [{ ...base, payout: Number.NaN }, "payout must be a number"],
    [{ ...base, done: "true" }, "done must be a boolean"],
    [{ ...base, done: null }, "done must be a boolean"],
    [{ ...base, tags: "a" }, "tags must be an array"],
    [{ ...base, tags: ["a", "b", 3] }, "tags[2] must be a string"],
    [{ ...base, items: [{ dayKey: "a" }, { dayKey: "b" }, { minutes: 5 }] }, "items[2].dayKey is required"],
    [{ ...base, items: [{ dayKey: 1 }] }, "items[0].dayKey must be a string"],
    [{ ...base, items: [null] }, "items[0] must be an object"],
    [{ ...base, escrow: [] }, "escrow must be an object"],
    [{ ...base, escrow: {} }, "escrow.payoutPercent is required"],
    [{ ...base, escrow: { payoutPercent: 24 } }, "escrow.payoutPercent must be <= 23"],
    // the first failure in declaration order wins, after every required name
    [{ title: 1, mode: "x" }, "sphereId is required"],
    [{ ...base, mode: "x", payout: 1 }, "mode must be one of: unlink, delete"],
  ])("%j fails with %j", (args, error) => {
    expect(validate(schema, args)).toEqual({ ok: false, error });
  });

  it("keeps only declared members, in declaration order, at every depth", () => {
    const result = validate(schema, {
      extra: 1,
      payout: 50,
      ...base,
      items: [{ minutes: 0, dayKey: "2026-03-01", note: "x" }],
      escrow: { payoutPercent: 0, other: true },
    });
    expect(result.ok).toBe(true);
    if (!result.ok) return;
    expect(result.value).toEqual({ title: "Walk", sphereId: "s1", payout: 50, items: [{ dayKey: "2026-03-01", minutes: 0 }], escrow: { payoutPercent: 0 } });
    expect(Object.keys(result.value)).toEqual(["title", "sphereId", "payout", "items", "escrow"]);
    expect(Object.keys((result.value.items as object[])[0])).toEqual(["dayKey", "minutes"]);
  });

  it("accepts fractions and both bounds themselves", () => {
    expect(validate(schema, { ...base, payout: 100, ratio: 0 }).ok).toBe(true);
    expect(validate(schema, { ...base, payout: 50.5 }).ok).toBe(true);
  });
});

describe("conversions that do not depend on the zone", () => {
  it.each([
    // argument                              after utcArgs
    ["2026-03-01T10:00:00+05:00", "2026-03-01T05:00:00.000Z"],
    ["2026-03-01T10:00-03:30", "2026-03-01T13:30:00.000Z"],
    ["2026-03-01T00:30:00.5+01:00", "2026-02-28T23:30:00.500Z"],
    ["2026-03-01T10:00:00Z", "2026-03-01T10:00:00Z"],
    ["2026-03-01", "2026-03-01"],
    ["10:00", "10:00"],
    ["2026-13-01T10:00", "2026-13-01T10:00"],
    ["2026-02-30T10:00", "2026-02-30T10:00"],
    ["2026-03-01T24:00", "2026-03-01T24:00"],
    ["2026-03-01T10:00+5:00", "2026-03-01T10:00+5:00"],
    [" 2026-03-01T10:00+05:00", " 2026-03-01T10:00+05:00"],
  ])("%s becomes %s", (from, to) => {
    expect(utcArgs({ at: from })).toEqual({ at: to });
  });

  it("walks lists and objects, converts whatever the property, and leaves other values alone", () => {
    const args = { title: "2026-03-01T10:00+00:00", n: 3, flag: false, none: null, list: [{ at: "2026-03-01T10:00+02:00" }, 4] };
    expect(utcArgs(args)).toEqual({
      title: "2026-03-01T10:00:00.000Z",
      n: 3,
      flag: false,
      none: null,
      list: [{ at: "2026-03-01T08:00:00.000Z" }, 4],
    });
  });

  it("localTimes leaves texts that are not UTC instants and property names alone", () => {
    const json = JSON.stringify({ "2026-03-01T08:00:00.000Z": "2026-03-01", at: "2026-03-01T08:00:00+02:00", n: 1 }, localTimes);
    expect(json).toBe('{"2026-03-01T08:00:00.000Z":"2026-03-01","at":"2026-03-01T08:00:00+02:00","n":1}');
  });
});
