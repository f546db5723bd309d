// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";

vi.mock("../storage", async (original) => ({ ...(await original<typeof import("../storage")>()), getApiKey: async () => "sk-or-v1-test", setModel: async () => {} }));

import { useAgentStore } from "../store";
import { ModelPicker } from "./KeySetup";

const models = [
  { id: "free/one", name: "Free One", supportsTools: true, free: true },
  { id: "qwen/qwen3.8-27b", name: "Qwen", supportsTools: true, free: false },
];

beforeEach(() => {
  useAgentStore.setState({ model: "qwen/qwen3.8-27b" });
});
afterEach(cleanup);

const menu = () => screen.queryByRole("listbox");

it("opens on its own click, and closes on Escape and on a click elsewhere", async () => {
  render(
    <div>
      <ModelPicker loadModels={async () => models} />
      <p>elsewhere</p>
    </div>,
  );
  fireEvent.click(screen.getByRole("button", { name: /qwen/i, expanded: false }));
  expect(menu()).not.toBeNull();
  await act(async () => new Promise((r) => setTimeout(r, 5)));
  expect(menu()).not.toBeNull();
  expect(screen.getByRole("option", { name: "Qwen" }).getAttribute("aria-selected")).toBe("true");

  fireEvent.keyDown(window, { key: "Escape" });
  expect(menu()).toBeNull();

  fireEvent.click(screen.getByRole("button", { name: /qwen/i, expanded: false }));
  await act(async () => new Promise((r) => setTimeout(r, 5)));
  fireEvent.click(menu()!);
  expect(menu()).not.toBeNull();
  fireEvent.click(screen.getByText("elsewhere"));
  expect(menu()).toBeNull();
});

it("a failed load shows the retry row, and only pressing it loads again", async () => {
  const load = vi.fn(async () => {
    throw new Error("offline");
  });
  render(<ModelPicker loadModels={load} />);
  const trigger = screen.getByRole("button", { name: /qwen/i });
  fireEvent.click(trigger);
  await screen.findByText("Could not load models. Tap to retry.");
  fireEvent.click(trigger);
  fireEvent.click(trigger);
  expect(load).toHaveBeenCalledTimes(1);
  fireEvent.click(screen.getByText("Could not load models. Tap to retry."));
  await act(async () => new Promise((r) => setTimeout(r, 5)));
  expect(load).toHaveBeenCalledTimes(2);
});

it("names the chosen model on its button before the list is opened", async () => {
  render(<ModelPicker loadModels={async () => models} />);
  await screen.findByRole("button", { name: /^Qwen/, expanded: false });
  expect(screen.queryByText("qwen/qwen3.8-27b")).toBeNull();
});
