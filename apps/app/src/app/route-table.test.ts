import { describe, expect, it } from "vitest";
import { matchRoutes } from "react-router";

import { buildRoutes, routePathOf, type RouteTable } from "./route-table";

describe("route files", () => {
  it.each([
    ["/src/routes/index.tsx", ""],
    ["/src/routes/tasks.tsx", "tasks"],
    ["/src/routes/tasks/[id].tsx", "tasks/:id"],
    ["/src/routes/tasks/new.tsx", "tasks/new"],
    ["/src/routes/goals/[id]/stages/[stageId].tsx", "goals/:id/stages/:stageId"],
    ["/src/routes/settings/index.tsx", "settings"],
  ])("%s → %s", (file, path) => {
    expect(routePathOf(file)).toBe(path);
  });

  const loaded: string[] = [];
  const table: RouteTable = Object.fromEntries(
    ["index", "tasks", "tasks/[id]", "tasks/new", "goals/[id]/stages/[stageId]"].map((name) => [
      name,
      async () => {
        loaded.push(name);
        return { default: () => null };
      },
    ]),
  );
  const routes = buildRoutes({ ...table, agent: null }, async () => {
    loaded.push("_layout");
    return { default: () => null };
  });

  it.each([
    ["/", "index"],
    ["/tasks", "tasks"],
    ["/tasks/abc", "tasks/:id"],
    ["/tasks/new", "tasks/new"],
    ["/goals/g/stages/s", "goals/:id/stages/:stageId"],
    ["/nothing/here", "*"],
  ])("%s matches %s inside the layout", (path, expected) => {
    const matches = matchRoutes(routes, path)!;
    expect(matches[0].route.path).toBe("/");
    const leaf = matches[matches.length - 1].route;
    expect(leaf.index ? "index" : leaf.path).toBe(expected);
  });

  it("loads each screen only when its route is used, one module per file", async () => {
    expect(loaded).toEqual([]);
    const leaf = matchRoutes(routes, "/tasks/new")!.at(-1)!.route;
    const lazy = leaf.lazy as () => Promise<{ Component: unknown }>;
    expect(typeof (await lazy()).Component).toBe("function");
    expect(loaded).toEqual(["tasks/new"]);
  });
});

describe("a screen whose chunk does not load", () => {
  const failing: RouteTable = {
    tasks: async () => {
      throw new TypeError("Failed to fetch dynamically imported module");
    },
  };
  function ScreenFailed() {
    return null;
  }

  it("every screen and the root carry the error element, so a failure stays inside the frame", () => {
    const routes = buildRoutes(failing, null, { ErrorBoundary: ScreenFailed });
    expect(routes[0].ErrorBoundary).toBe(ScreenFailed);
    const leaf = matchRoutes(routes, "/tasks")!.at(-1)!.route;
    expect(leaf.ErrorBoundary).toBe(ScreenFailed);
  });

  it("draws the error element when no reload follows, and never settles while one is on its way", async () => {
    const seen: unknown[] = [];
    const lazyOf = (reloading: boolean) => {
      const routes = buildRoutes(failing, null, { ErrorBoundary: ScreenFailed, onChunkFailure: (e) => (seen.push(e), reloading) });
      return matchRoutes(routes, "/tasks")!.at(-1)!.route.lazy as () => Promise<{ Component: () => unknown }>;
    };
    // The route resolves to a screen that throws the failure, so the router draws the error element in the frame.
    const { Component } = await lazyOf(false)();
    expect(() => Component()).toThrow("Failed to fetch dynamically imported module");
    const pending = await Promise.race([
      lazyOf(true)().then(
        () => "settled",
        () => "settled",
      ),
      new Promise((r) => setTimeout(() => r("pending"), 50)),
    ]);
    expect(pending).toBe("pending");
    expect(seen).toHaveLength(2);
  });
});
