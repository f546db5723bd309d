// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";

import { pushLayer } from "./layers";

const key = (type: "keydown" | "keyup", init: KeyboardEventInit = {}) => window.dispatchEvent(new KeyboardEvent(type, { key: "Escape", ...init }));
const press = () => {
  key("keydown");
  key("keyup");
};

describe("Escape closes one layer per press", () => {
  const open: (() => void)[] = [];
  afterEach(() => {
    while (open.length) open.pop()!();
  });

  function layer(kind: "modal" | "dropdown", log: string[], name: string) {
    const l = pushLayer(kind, () => {
      log.push(name);
      l.remove();
    });
    open.push(l.remove);
    return l;
  }

  it("a drop-down inside an overlay form closes alone; the form stays", () => {
    const log: string[] = [];
    layer("modal", log, "form");
    layer("dropdown", log, "dropdown");
    press();
    expect(log).toEqual(["dropdown"]);
    press();
    expect(log).toEqual(["dropdown", "form"]);
  });

  it("a modal closes on release, only the topmost", () => {
    const log: string[] = [];
    layer("modal", log, "below");
    layer("modal", log, "top");
    key("keydown");
    expect(log).toEqual([]);
    key("keyup");
    expect(log).toEqual(["top"]);
  });

  it("a release whose press came before the layer opened closes nothing", () => {
    const log: string[] = [];
    key("keydown");
    layer("modal", log, "fresh");
    key("keyup");
    expect(log).toEqual([]);
  });

  it("key repeat does not close further layers", () => {
    const log: string[] = [];
    layer("modal", log, "form");
    layer("dropdown", log, "a");
    key("keydown");
    key("keydown", { repeat: true });
    key("keyup");
    expect(log).toEqual(["a"]);
  });
});
