// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, expect, it, vi } from "vitest";

import { useAgentStore } from "../store";
import { KeySetup } from "./KeySetup";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const KEY = "sk-or-v1-very-secret-key";

it("a key that fails to save shows the reason without the key, logs nothing of it and keeps the key state", async () => {
  const logged: unknown[] = [];
  for (const level of ["log", "warn", "error", "info"] as const) vi.spyOn(console, level).mockImplementation((...a) => void logged.push(...a));
  const saveKey = vi.fn(async (key: string) => {
    throw new Error(`disk full while writing ${key}`);
  });
  useAgentStore.setState({ keyState: "missing", saveKey });
  const validate = vi.fn(async () => true);
  const onClose = vi.fn();
  render(<KeySetup validateKey={validate} onClose={onClose} />);

  fireEvent.change(screen.getByLabelText("OpenRouter API key"), { target: { value: `  ${KEY}  ` } });
  const save = screen.getByRole("button", { name: "Save key" });
  fireEvent.click(save);
  fireEvent.click(save);
  await act(async () => new Promise((r) => setTimeout(r, 10)));

  expect(validate).toHaveBeenCalledTimes(1);
  expect(validate).toHaveBeenCalledWith(KEY);
  expect(saveKey).toHaveBeenCalledWith(KEY);
  expect(screen.getByRole("alert").textContent).toBe("disk full while writing …");
  expect(document.body.textContent).not.toContain(KEY);
  expect(JSON.stringify(logged)).not.toContain(KEY);
  expect(useAgentStore.getState().keyState).toBe("missing");
  expect(onClose).not.toHaveBeenCalled();
});

it("a rejected key shows the rejection and keeps what was typed", async () => {
  useAgentStore.setState({ keyState: "missing" });
  render(<KeySetup validateKey={async () => false} />);
  const field = screen.getByLabelText("OpenRouter API key") as HTMLInputElement;
  fireEvent.change(field, { target: { value: "sk-or-v1-wrong" } });
  fireEvent.click(screen.getByRole("button", { name: "Save key" }));
  await screen.findByText("That key was rejected. Check it and try again.");
  expect(field.value).toBe("sk-or-v1-wrong");
});
