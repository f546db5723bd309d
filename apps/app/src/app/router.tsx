// The page's router over the route table.
import { createBrowserRouter } from "react-router";

import { followPendingScreen, reloadAfterFailedChunk } from "./boot";
import { buildRoutes, loadRootLayout, ROUTE_TABLE } from "./route-table";
import { ScreenError } from "./ScreenError";

export function createAppRouter() {
  const router = createBrowserRouter(buildRoutes(ROUTE_TABLE, loadRootLayout, { ErrorBoundary: ScreenError, onChunkFailure: reloadAfterFailedChunk }));
  followPendingScreen(() => {
    const next = router.state.navigation.location;
    return next ? next.pathname + next.search + next.hash : undefined;
  });
  return router;
}
