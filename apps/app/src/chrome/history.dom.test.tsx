// @vitest-environment jsdom
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { createBrowserRouter, Outlet, RouterProvider } from "react-router";

import { useOpenCreate } from "@/commands/create";

import { installHistoryRecorder, useNavHistory, type NavHistory } from "./history";

describe("history hook over the browser's history", () => {
  afterEach(cleanup);

  it("Today → Create Task → Back → Back keeps Back and Forward in step with the browser", async () => {
    installHistoryRecorder();
    window.history.replaceState(null, "", "/today");
    let nav: NavHistory | null = null;
    let create: ((kind: "task") => void) | null = null;
    function Layout() {
      nav = useNavHistory();
      create = useOpenCreate();
      return <Outlet />;
    }
    const router = createBrowserRouter([{ path: "/", Component: Layout, children: [{ path: "*", Component: () => null }] }]);
    render(<RouterProvider router={router} />);
    await waitFor(() => expect(nav).not.toBeNull());
    expect(nav!.canGoBack).toBe(false);

    act(() => create!("task"));
    await waitFor(() => expect(window.location.pathname).toBe("/tasks/new"));
    await waitFor(() => expect(nav!.canGoBack).toBe(true));

    // Escape on the form goes back one entry, to the list.
    act(() => nav!.goBack());
    await waitFor(() => expect(window.location.pathname).toBe("/tasks"));
    await waitFor(() => expect(nav!.canGoForward).toBe(true));
    expect(nav!.canGoBack).toBe(true);

    act(() => nav!.goBack());
    await waitFor(() => expect(window.location.pathname).toBe("/today"));
    await waitFor(() => expect(nav!.canGoBack).toBe(false));
    expect(nav!.canGoForward).toBe(true);
    router.dispose();
  });
});
