// The route table: every path of the app and the route file that draws it,
// each loaded on first use from a chunk of its own. A key is the file's path
// under the routes folder without its extension: `index` is the folder's own
// path and `[id]` a parameter ("tasks/[id]" is "/tasks/:id"). Only the files
// named here become pages; a path whose screen is not built yet has null and
// renders nothing inside the frame. The root layout wraps every route.
import type { ComponentType } from "react";
import type { RouteObject } from "react-router";

import { NO_SCREEN } from "@/lib/no-screen";

export type RouteModule = { default: ComponentType };
export type RouteLoader = () => Promise<RouteModule>;
export type RouteTable = Readonly<Record<string, RouteLoader | null>>;

export const ROUTE_TABLE = {
  index: () => import("@/routes/index"),
  today: () => import("@/routes/today"),
  tasks: () => import("@/routes/tasks"),
  "tasks/[id]": () => import("@/routes/tasks/[id]"),
  "tasks/new": () => import("@/routes/tasks/new"),
  goals: () => import("@/routes/goals"),
  "goals/[id]": () => import("@/routes/goals/[id]"),
  "goals/[id]/stages/[stageId]": () => import("@/routes/goals/[id]/stages/[stageId]"),
  "goals/new": () => import("@/routes/goals/new"),
  habits: () => import("@/routes/habits"),
  "habits/[id]": () => import("@/routes/habits/[id]"),
  "habits/new": () => import("@/routes/habits/new"),
  rewards: () => import("@/routes/rewards"),
  "rewards/new": () => import("@/routes/rewards/new"),
  progress: () => import("@/routes/progress"),
  profile: () => import("@/routes/profile"),
  stats: () => import("@/routes/stats"),
  archive: () => import("@/routes/archive"),
  spheres: () => import("@/routes/spheres"),
  schedule: () => import("@/routes/schedule"),
  agent: () => import("@/routes/agent"),
  account: () => import("@/routes/account"),
  "delete-account": () => import("@/routes/delete-account"),
  settings: () => import("@/routes/settings"),
  guide: () => import("@/routes/guide"),
  about: () => import("@/routes/about"),
  licenses: () => import("@/routes/licenses"),
} as const satisfies RouteTable;

export const loadRootLayout: RouteLoader = () => import("@/app/RootLayout");

/** The route path of a file under the routes folder ("tasks/[id].tsx" → "tasks/:id"). */
export function routePathOf(file: string): string {
  const rel = file.replace(/^.*?\/routes\//, "").replace(/\.(tsx|ts|jsx|js)$/, "");
  const parts = rel.split("/");
  if (parts[parts.length - 1] === "index") parts.pop();
  return parts.map((p) => p.replace(/^\[(.+)\]$/, ":$1")).join("/");
}

/** How the routes meet a screen that cannot be drawn. */
export type ScreenFailure = {
  /** Drawn in the frame in place of a screen whose chunk did not load or that failed to render. */
  ErrorBoundary?: ComponentType;
  /** A screen's chunk failed to load; true when a reload of the page is under way. */
  onChunkFailure?: (error: unknown) => boolean;
};

function lazyRoute(load: RouteLoader, failure: ScreenFailure): RouteObject["lazy"] {
  return async () => {
    let module: RouteModule;
    try {
      module = await load();
    } catch (error) {
      // The reload replaces the page; settling here would flash the error element first.
      if (failure.onChunkFailure?.(error)) return new Promise<never>(() => {});
      // A rejected lazy route stays "loading" to the router, which then draws
      // nothing below the layout; a screen that throws reaches its error element.
      return {
        Component: () => {
          throw error;
        },
      };
    }
    return { Component: module.default };
  };
}

/**
 * The router's route objects. Parameters rank below fixed segments in the
 * router's own matching, so "tasks/new" wins over "tasks/:id" whatever the
 * table order. Paths with no screen yet render nothing inside the frame. Each
 * screen has its own error element, so a screen that fails leaves the frame
 * (sidebar, tab bar) standing around the message.
 */
export function buildRoutes(table: RouteTable, layout: RouteLoader | null, failure: ScreenFailure = {}): RouteObject[] {
  const children: RouteObject[] = [];
  const boundary = failure.ErrorBoundary ? { ErrorBoundary: failure.ErrorBoundary } : {};
  for (const [name, load] of Object.entries(table).sort(([a], [b]) => a.localeCompare(b))) {
    if (!load) continue;
    const path = routePathOf(`/routes/${name}`);
    const lazy = lazyRoute(load, failure);
    children.push(path === "" ? { index: true, lazy, ...boundary } : { path, lazy, ...boundary });
  }
  children.push({ path: "*", Component: NoScreen, handle: NO_SCREEN });
  // Until the layout's chunk is in, the launch screen is what the window shows.
  const root: RouteObject = { path: "/", children, HydrateFallback: NoScreen, ...boundary };
  if (layout) root.lazy = lazyRoute(layout, failure);
  return [root];
}

function NoScreen() {
  return null;
}
