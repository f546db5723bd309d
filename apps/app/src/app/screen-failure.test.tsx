// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { createMemoryRouter, RouterProvider, useOutlet } from "react-router";
import { afterEach, expect, it } from "vitest";

import { buildRoutes } from "./route-table";

function Layout() {
  return <div data-frame="">{useOutlet()}</div>;
}

afterEach(cleanup);

it("a screen whose chunk does not load draws its error element inside the layout, not a blank frame", async () => {
  const table = {
    today: async () => ({ default: () => <p>today</p> }),
    agent: async () => {
      throw new TypeError("Failed to fetch dynamically imported module");
    },
  };
  const router = createMemoryRouter(
    buildRoutes(table, async () => ({ default: Layout }), { ErrorBoundary: () => <b data-screen-error="" />, onChunkFailure: () => false }),
    {
      initialEntries: ["/today"],
    },
  );
  const view = render(<RouterProvider router={router} />);
  await act(() => new Promise((r) => setTimeout(r, 20)));
  expect(view.container.querySelector("[data-frame] p")?.textContent).toBe("today");
  await act(async () => {
    await router.navigate("/agent");
  });
  expect(view.container.querySelector("[data-frame] [data-screen-error]")).not.toBeNull();
});
