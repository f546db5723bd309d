// The page's router over the route table.
import { createBrowserRouter } from "react-router";

import { buildRoutes, loadRootLayout, ROUTE_TABLE } from "./route-table";

export function createAppRouter() {
  return createBrowserRouter(buildRoutes(ROUTE_TABLE, loadRootLayout));
}
