// The route table, built from the files of the routes folder: one screen per
// file, each loaded on first use from a chunk of its own. `_layout` wraps
// every route, `index` is the folder's own path, `[id]` is a parameter.
import type { ComponentType } from "react";
import type { RouteObject } from "react-router";

export type RouteModule = { default: ComponentType };
export type RouteFiles = Record<string, () => Promise<RouteModule>>;

/** The route path of a file under the routes folder ("tasks/[id].tsx" → "tasks/:id"), or null for the layout. */
export function routePathOf(file: string): string | null {
  const rel = file.replace(/^.*?\/routes\//, "").replace(/\.(tsx|ts|jsx|js)$/, "");
  const parts = rel.split("/");
  if (parts[parts.length - 1] === "_layout") return null;
  if (parts[parts.length - 1] === "index") parts.pop();
  return parts.map((p) => p.replace(/^\[(.+)\]$/, ":$1")).join("/");
}

function lazyRoute(load: () => Promise<RouteModule>): RouteObject["lazy"] {
  return async () => ({ Component: (await load()).default });
}

/**
 * The router's route objects. Parameters rank below fixed segments in the
 * router's own matching, so "tasks/new" wins over "tasks/:id" whatever the
 * file order. Paths with no screen file yet render nothing inside the frame.
 */
export function buildRoutes(files: RouteFiles): RouteObject[] {
  let layout: (() => Promise<RouteModule>) | null = null;
  const children: RouteObject[] = [];
  for (const [file, load] of Object.entries(files).sort(([a], [b]) => a.localeCompare(b))) {
    const path = routePathOf(file);
    if (path === null) {
      // Only the root layout: a folder's own layout would nest, and no folder has one.
      if (/\/routes\/_layout\.[jt]sx?$/.test(file)) layout = load;
      continue;
    }
    children.push(path === "" ? { index: true, lazy: lazyRoute(load) } : { path, lazy: lazyRoute(load) });
  }
  children.push({ path: "*", Component: NoScreen });
  // Until the layout's chunk is in, the launch screen is what the window shows.
  const root: RouteObject = { path: "/", children, HydrateFallback: NoScreen };
  if (layout) root.lazy = lazyRoute(layout);
  return [root];
}

function NoScreen() {
  return null;
}
