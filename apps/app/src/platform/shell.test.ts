// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { dbExecute, dbInit, dbQuery, dbRelocate, seatTrafficLights } from "./commands";
import { installFakeInternals, type FakeInternals } from "../../tests/support/fake-internals";
import { NOT_IN_SHELL, invoke, isDesktopShell, listen } from "./shell";

let fake: FakeInternals | undefined;
afterEach(() => {
  fake?.uninstall();
  fake = undefined;
});

describe("outside the shell", () => {
  it("is not the desktop shell and refuses calls with a plain string", async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(invoke("db_init")).rejects.toBe(NOT_IN_SHELL);
    await expect(listen("x", () => {})).rejects.toBe(NOT_IN_SHELL);
  });
});

describe("typed commands", () => {
  it("send the exact command names and camelCase argument keys", async () => {
    fake = installFakeInternals({
      db_init: () => null,
      db_query: () => [[1]],
      db_execute: () => null,
      db_relocate: () => null,
      seat_traffic_lights: () => null,
    });
    expect(isDesktopShell()).toBe(true);
    await dbInit();
    await dbInit("/data");
    expect(await dbQuery("SELECT 1")).toEqual([[1]]);
    await dbExecute("INSERT INTO t VALUES (?)", [{ a: 1 }]);
    await dbRelocate(null);
    await seatTrafficLights(65);
    expect(fake.calls).toEqual([
      { cmd: "db_init", args: { customDir: null } },
      { cmd: "db_init", args: { customDir: "/data" } },
      { cmd: "db_query", args: { sql: "SELECT 1", params: [] } },
      { cmd: "db_execute", args: { sql: "INSERT INTO t VALUES (?)", params: [{ a: 1 }] } },
      { cmd: "db_relocate", args: { newDir: null } },
      { cmd: "seat_traffic_lights", args: { barHeight: 65 } },
    ]);
  });

  it("reject with the handler's plain error text, and unknown commands as the shell does", async () => {
    fake = installFakeInternals({
      db_query: () => {
        throw new Error("db not initialized - call db_init first");
      },
    });
    await expect(dbQuery("SELECT 1")).rejects.toBe("db not initialized - call db_init first");
    await expect(invoke("db_Query")).rejects.toBe("Command db_Query not found");
  });
});

describe("events", () => {
  it("reach listeners with the payload as a value until they unlisten", async () => {
    fake = installFakeInternals();
    const seen: unknown[] = [];
    const unlisten = await listen<string>("oauth://url", (e) => seen.push(e));
    fake.emit("oauth://url", 'http://127.0.0.1:4000/?code=a"b\u2028');
    fake.emit("other", 1);
    unlisten();
    fake.emit("oauth://url", "late");
    expect(seen).toEqual([{ event: "oauth://url", payload: 'http://127.0.0.1:4000/?code=a"b\u2028' }]);
  });
});
