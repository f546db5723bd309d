// The page's entry: the theme module first (font preset and start palette),
// then the database open (inside the shell it runs beside the evaluation of
// everything below), then the router, which loads the root layout and the
// requested screen.
import "@/theme/fonts.css";
import "@/theme";
import "@/app/open-db-first";
import "@/app/global.css";

import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { RouterProvider } from "react-router";

import { exposeAutomationHooks } from "@/app/automation";
import { watchStartStalls } from "@/app/start-stalls";
import { installCloseFlush } from "@/app/close-flush";
import { installFeatures } from "@/app/features";
import { createAppRouter } from "@/app/router";
import { installHistoryRecorder } from "@/chrome/history";
import { installDesktopPageHandlers } from "@/platform/plugins/page-handlers";
import { bootStore } from "@/store/boot";

// Before the store asks for the account session: the store reaches the features through ports.
installFeatures();
// The database opens while the first screen's code is still being fetched and
// parsed; the store's load then waits for this same open rather than starting
// it afterwards. An open that fails reaches the user through that load.
void import("@/db/adapter").then((db) => db.initDb()).catch(() => undefined);

// Before the router makes its first history call, so every push and replace is recorded.
installHistoryRecorder();
exposeAutomationHooks();
watchStartStalls();
// Inside the desktop shell: outside links go to the system browser, marked drag regions move the window.
installDesktopPageHandlers();

// The store's load starts here and nowhere else, ahead of the first render.
bootStore();
installCloseFlush();

const router = createAppRouter();
const root = document.getElementById("root");
if (root) {
  createRoot(root).render(
    <StrictMode>
      <RouterProvider router={router} />
    </StrictMode>,
  );
}
