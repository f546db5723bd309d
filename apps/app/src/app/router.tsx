// The page's router over the route files.
import { createBrowserRouter } from "react-router";

import { buildRoutes, type RouteFiles } from "./route-table";

const files = import.meta.glob("/src/routes/**/*.tsx") as RouteFiles;

export function createAppRouter() {
  return createBrowserRouter(buildRoutes(files));
}
