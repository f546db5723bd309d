// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { useDevicePrefs } from "@/lib/prefs";

import { ReminderTimeInput } from "./NotificationsSection";
import { OptionPicker } from "./OptionPicker";

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const OPTIONS = [
  { id: "a", label: "Alpha" },
  { id: "b", label: "Beta" },
  { id: "c", label: "Gamma" },
];

/** Lets the picker attach its outside-click listener, one timer tick after opening. */
async function tick() {
  await act(() => new Promise((r) => setTimeout(r, 0)));
}

function setup(value = "a") {
  const onChange = vi.fn();
  const onOpenChange = vi.fn();
  render(
    <div>
      <p data-testid="outside">page</p>
      <OptionPicker value={value} options={OPTIONS} onChange={onChange} onOpenChange={onOpenChange} label="first" />
      <OptionPicker value="c" options={OPTIONS} onChange={() => {}} label="second" />
    </div>,
  );
  const button = (name: string) => screen.getByRole("button", { name });
  return { onChange, onOpenChange, button };
}

describe("option picker", () => {
  it("reports closed once on first show, then each change", async () => {
    const { onOpenChange, button } = setup();
    expect(onOpenChange.mock.calls).toEqual([[false]]);
    fireEvent.click(button("first"));
    await tick();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onOpenChange.mock.calls).toEqual([[false], [true], [false]]);
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("closes on a click outside but not on a click inside its list", async () => {
    const { button } = setup();
    fireEvent.click(button("first"));
    await tick();
    fireEvent.click(screen.getByRole("menu"));
    expect(screen.queryByRole("menu")).not.toBeNull();
    fireEvent.click(screen.getByTestId("outside"));
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("opening a second picker closes the first", async () => {
    const { button } = setup();
    fireEvent.click(button("first"));
    await tick();
    fireEvent.click(button("second"));
    await tick();
    const menus = screen.getAllByRole("menu");
    expect(menus).toHaveLength(1);
    expect(button("second").getAttribute("aria-expanded")).toBe("true");
    expect(button("first").getAttribute("aria-expanded")).toBe("false");
  });

  it("re-picking the current option closes without a change; another option changes", async () => {
    const { onChange, button } = setup("b");
    fireEvent.click(button("first"));
    fireEvent.click(screen.getByRole("menuitem", { name: /Beta/ }));
    expect(screen.queryByRole("menu")).toBeNull();
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.click(button("first"));
    fireEvent.click(screen.getByRole("menuitem", { name: /Gamma/ }));
    expect(onChange).toHaveBeenCalledExactlyOnceWith("c");
  });

  it("a value that matches no option shows the first, marks none, and picking the first changes", () => {
    const { onChange, button } = setup("zzz");
    expect(button("first").textContent).toContain("Alpha");
    fireEvent.click(button("first"));
    const items = screen.getAllByRole("menuitem");
    expect(items.filter((i) => i.getAttribute("aria-current"))).toHaveLength(0);
    fireEvent.click(items[0]);
    expect(onChange).toHaveBeenCalledWith("a");
  });
});

describe("reminder time field", () => {
  function field(format: "24h" | "12h", value: string) {
    useDevicePrefs.setState({ timeFormat: format });
    const onCommit = vi.fn();
    render(<ReminderTimeInput value={value} label="Deadlines" onCommit={onCommit} />);
    return { onCommit, input: screen.getByRole("textbox", { name: "Deadlines" }) as HTMLInputElement };
  }

  it("24 h: commits on leaving the field, and a value that only normalises to the stored one commits nothing", () => {
    const { onCommit, input } = field("24h", "08:00");
    fireEvent.change(input, { target: { value: "800" } });
    fireEvent.blur(input);
    expect(onCommit).not.toHaveBeenCalled();
    expect(input.value).toBe("08:00");
    fireEvent.change(input, { target: { value: "930" } });
    fireEvent.blur(input);
    expect(onCommit).toHaveBeenCalledExactlyOnceWith("09:30");
  });

  it("12 h: switching AM to PM over 8:00 commits 20:00 at once", () => {
    const { onCommit, input } = field("12h", "08:00");
    expect(input.value).toBe("8:00");
    fireEvent.click(screen.getByRole("tab", { name: "Deadlines, PM" }));
    expect(onCommit).toHaveBeenCalledExactlyOnceWith("20:00");
  });

  it("12 h: a text that is no time only moves the toggle, and the next commit uses it", () => {
    const { onCommit, input } = field("12h", "08:00");
    fireEvent.change(input, { target: { value: "9" } });
    fireEvent.click(screen.getByRole("tab", { name: "Deadlines, PM" }));
    expect(onCommit).not.toHaveBeenCalled();
    expect(screen.getByRole("tab", { name: "Deadlines, PM" }).getAttribute("aria-selected")).toBe("true");
    fireEvent.change(input, { target: { value: "9:15" } });
    fireEvent.blur(input);
    expect(onCommit).toHaveBeenCalledExactlyOnceWith("21:15");
  });

  it("12 h: a rejected entry shows the stored time again", () => {
    const { onCommit, input } = field("12h", "21:30");
    fireEvent.change(input, { target: { value: "nine" } });
    fireEvent.blur(input);
    expect(onCommit).not.toHaveBeenCalled();
    expect(input.value).toBe("9:30");
  });
});
