// The page's router over the route table.
import { createBrowserRouter } from "react-router";

import { reloadAfterFailedChunk } from "./boot";
import { buildRoutes, loadRootLayout, ROUTE_TABLE } from "./route-table";
import { ScreenError } from "./ScreenError";

export function createAppRouter() {
  return createBrowserRouter(buildRoutes(ROUTE_TABLE, loadRootLayout, { ErrorBoundary: ScreenError, onChunkFailure: reloadAfterFailedChunk }));
}
