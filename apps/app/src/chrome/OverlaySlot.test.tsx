// @vitest-environment jsdom
import { act, cleanup, render, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { createMemoryRouter, RouterProvider } from "react-router";

import { buildRoutes, type RouteTable } from "@/app/route-table";
import { MODAL_ATTR } from "@/components/Modal";

import { OverlaySlot } from "./OverlaySlot";

const screen = (name: string) => async () => ({ default: () => <p data-screen={name}>{name}</p> });
const layout = async () => ({ default: () => <OverlaySlot /> });

async function open(table: RouteTable) {
  const router = createMemoryRouter(buildRoutes(table, layout), { initialEntries: ["/tasks"] });
  render(<RouterProvider router={router} />);
  await waitFor(() => expect(document.querySelector('[data-screen="tasks"]')).not.toBeNull());
  await act(() => router.navigate("/tasks/new"));
  await waitFor(() => expect(router.state.location.pathname).toBe("/tasks/new"));
  return router;
}

describe("overlay slot", () => {
  afterEach(cleanup);

  it("a creation path with no screen yet leaves no layer over the list", async () => {
    await open({ tasks: screen("tasks"), "tasks/new": null });
    await new Promise((r) => setTimeout(r, 20));
    expect(document.querySelector(`[${MODAL_ATTR}]`)).toBeNull();
    expect(document.querySelector('[data-screen="tasks"]')).not.toBeNull();
  });

  it("a creation screen is drawn in a layer over the list it came from", async () => {
    await open({ tasks: screen("tasks"), "tasks/new": screen("form") });
    await waitFor(() => expect(document.querySelector(`[${MODAL_ATTR}] [data-screen="form"]`)).not.toBeNull());
    expect(document.querySelector('[data-route-base] [data-screen="tasks"]')).not.toBeNull();
  });
});
