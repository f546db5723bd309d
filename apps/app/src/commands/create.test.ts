import { describe, expect, it } from "vitest";

import { createKindLabel, createMenuOrder, createSteps, splitHref } from "./create";

describe("splitHref", () => {
  it.each([
    ["/schedule?add=block", { path: "/schedule", params: { add: "block" } }],
    ["/tasks/new", { path: "/tasks/new", params: {} }],
    ["/x?a=1&&b&c=d%20e&%7A=%3D", { path: "/x", params: { a: "1", b: "", c: "d e", z: "=" } }],
    ["/x?q=a=b", { path: "/x", params: { q: "a=b" } }],
    ["/x?bad=%E0%A4%A", { path: "/x", params: { bad: "%E0%A4%A" } }],
  ])("%s", (href, parts) => {
    expect(splitHref(href)).toEqual(parts);
  });
});

describe("createSteps", () => {
  it.each([
    ["task", "/today", { kind: "push", paths: ["/tasks", "/tasks/new"] }],
    ["task", "/tasks", { kind: "push", paths: ["/tasks/new"] }],
    ["task", "/tasks/new", { kind: "params", params: {} }],
    ["task", "/tasks/abc", { kind: "push", paths: ["/tasks", "/tasks/new"] }],
    ["goal", "/goals", { kind: "push", paths: ["/goals/new"] }],
    ["reward", "/habits", { kind: "push", paths: ["/rewards", "/rewards/new"] }],
    ["block", "/schedule", { kind: "params", params: { add: "block" } }],
    ["template", "/schedule", { kind: "params", params: { add: "template" } }],
    ["block", "/today", { kind: "push", paths: ["/schedule?add=block"] }],
    ["template", "/tasks", { kind: "push", paths: ["/schedule?add=template"] }],
  ] as const)("%s from %s", (kind, path, steps) => {
    expect(createSteps(kind, path)).toEqual(steps);
  });
});

describe("createMenuOrder", () => {
  const base = ["task", "goal", "habit", "reward", "block", "template"];
  it.each([
    ["/", base],
    ["/today", base],
    ["/tasks", base],
    ["/goals", ["goal", "task", "habit", "reward", "block", "template"]],
    ["/goals/g1/stages/s1", ["goal", "task", "habit", "reward", "block", "template"]],
    // Same letters, different section.
    ["/goalsX", base],
    ["/habits/h1", ["habit", "task", "goal", "reward", "block", "template"]],
    ["/rewards/new", ["reward", "task", "goal", "habit", "block", "template"]],
    ["/schedule", ["block", "task", "goal", "habit", "reward", "template"]],
  ])("%s", (path, order) => {
    expect(createMenuOrder(path)).toEqual(order);
  });

  it("labels kinds per locale", () => {
    expect(createKindLabel("block", "en")).toBe("Schedule block");
    expect(createKindLabel("template", "de")).toBe("Tagesvorlage");
    expect(createKindLabel("goal", "es")).toBe("Meta");
  });
});
