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
