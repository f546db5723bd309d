// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { useDevicePrefs } from "@/lib/prefs";
import { useAppStore } from "@/store";
import { themeAccent } from "@/theme";

import { DateField } from "./DateField";
import { DeadlineField } from "./DeadlineField";
import { MonthCalendar } from "./MonthCalendar";

const accent = themeAccent("dark");

/** Types into an input one character at a time, as a keyboard would. */
function typeInto(input: HTMLInputElement, chars: string) {
  for (const ch of chars) fireEvent.change(input, { target: { value: input.value + ch } });
}

function Calendar({ onPick, selected = null }: { onPick: (k: string) => void; selected?: string | null }) {
  const [anchor, setAnchor] = useState("2026-01-10");
  return <MonthCalendar anchor={anchor} onAnchorChange={setAnchor} selected={selected} todayKey="2026-01-10" locale="en" accent={accent} onPick={onPick} />;
}

beforeEach(() => {
  useAppStore.setState({ locale: "en" });
  useDevicePrefs.setState({ timeFormat: "24h" });
});
afterEach(cleanup);

describe("month calendar", () => {
  it("typing 15032026 shows the month of the date and picks it on the last digit; 31.02.2026 turns red and picks nothing", () => {
    const onPick = vi.fn();
    render(<Calendar onPick={onPick} />);
    const input = screen.getByLabelText("Date, DD.MM.YYYY") as HTMLInputElement;
    typeInto(input, "1503202");
    expect(input.value).toBe("15.03.202");
    expect(onPick).not.toHaveBeenCalled();
    typeInto(input, "6");
    expect(onPick).toHaveBeenCalledExactlyOnceWith("2026-03-15");
    expect(screen.getByLabelText("Choose month, March")).toBeTruthy();

    fireEvent.change(input, { target: { value: "" } });
    onPick.mockClear();
    typeInto(input, "31022026");
    expect(input.value).toBe("31.02.2026");
    expect(input.getAttribute("aria-invalid")).toBe("true");
    expect(onPick).not.toHaveBeenCalled();
    // The user is told why, and the text stays to be mended.
    expect(screen.getByRole("status").textContent).toBe("This date does not exist");
    expect(input.getAttribute("aria-describedby")).toBe(screen.getByRole("status").id);
    fireEvent.submit(input.form!);
    expect(input.value).toBe("31.02.2026");
    // Deleting back is not a pick, even where the shorter text is a date.
    fireEvent.change(input, { target: { value: "31.02.202" } });
    expect(input.getAttribute("aria-invalid")).toBeNull();
    expect(onPick).not.toHaveBeenCalled();
  });

  it("the year page opened from 2026 shows 2022–2033, a year opens its months and a month its days", () => {
    const onPick = vi.fn();
    const { container } = render(<Calendar onPick={onPick} />);
    fireEvent.click(screen.getByLabelText("Choose year, 2026"));
    expect(screen.getByText("2022-2033")).toBeTruthy();
    fireEvent.click(screen.getByLabelText("Next years"));
    expect(screen.getByText("2034-2045")).toBeTruthy();
    fireEvent.click(screen.getByLabelText("2040"));
    expect(container.querySelector("[data-mode]")?.getAttribute("data-mode")).toBe("months");
    fireEvent.click(screen.getByLabelText("July"));
    expect(screen.getByLabelText("Choose month, July")).toBeTruthy();
    expect(screen.getByLabelText("Choose year, 2040")).toBeTruthy();
    // 1 July 2040 is a Sunday: the grid starts on Monday 25 June.
    fireEvent.click(screen.getAllByRole("gridcell")[6].querySelector("button")!);
    expect(onPick).toHaveBeenCalledWith("2040-07-01");
  });
});

function Field(props: { initial?: string; includeTime?: boolean; confirmMode?: boolean; onChange?: (t: string) => void }) {
  const [value, setValue] = useState(props.initial ?? "");
  return (
    <>
      <output data-testid="value">{value}</output>
      <DateField
        value={value}
        includeTime={props.includeTime}
        confirmMode={props.confirmMode}
        onChangeText={(t) => {
          setValue(t);
          props.onChange?.(t);
        }}
      />
    </>
  );
}

const value = () => screen.getByTestId("value").textContent;

describe("date field", () => {
  it("with time: picking a day with no time stores 12:00; 24-hour 930 is incomplete, 0930 is 09:30", () => {
    render(<Field initial="10.01.2026" includeTime />);
    fireEvent.click(screen.getByText("10 Jan 2026"));
    fireEvent.click(screen.getByLabelText(/^Thursday, 15 January/));
    expect(value()).toBe("15.01.2026 12:00");
    const time = screen.getByLabelText("Time") as HTMLInputElement;
    fireEvent.change(time, { target: { value: "" } });
    typeInto(time, "930");
    expect(time.value).toBe("93:0");
    expect(value()).toBe("15.01.2026 12:00");
    fireEvent.change(time, { target: { value: "" } });
    typeInto(time, "0930");
    expect(value()).toBe("15.01.2026 09:30");
    fireEvent.click(screen.getByText("Done"));
    expect(screen.getByText("15 Jan 2026, 09:30")).toBeTruthy();
  });

  it("12-hour: 930 with PM is 21:30, switching to AM moves it to 09:30", () => {
    useDevicePrefs.setState({ timeFormat: "12h" });
    render(<Field initial="10.01.2026" includeTime />);
    fireEvent.click(screen.getByText("10 Jan 2026"));
    const time = screen.getByLabelText("Time") as HTMLInputElement;
    expect(time.placeholder).toBe("h:mm");
    typeInto(time, "930");
    expect(time.value).toBe("9:30");
    expect(value()).toBe("10.01.2026 21:30");
    fireEvent.click(screen.getByLabelText("Time, AM"));
    expect(value()).toBe("10.01.2026 09:30");
    fireEvent.click(screen.getByText("Done"));
    expect(screen.getByText("10 Jan 2026, 9:30 AM")).toBeTruthy();
  });

  it("confirm mode: dismissing leaves the value alone, Done passes the pending one", () => {
    const onChange = vi.fn();
    render(<Field initial="10.01.2026" confirmMode onChange={onChange} />);
    fireEvent.click(screen.getByText("10 Jan 2026"));
    fireEvent.click(screen.getByLabelText(/^Tuesday, 20 January/));
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.click(document.querySelector("[data-dialog-backdrop]")!);
    expect(value()).toBe("10.01.2026");
    fireEvent.click(screen.getByText("10 Jan 2026"));
    fireEvent.click(screen.getByLabelText(/^Tuesday, 20 January/));
    fireEvent.click(screen.getByText("Done"));
    expect(onChange).toHaveBeenCalledExactlyOnceWith("20.01.2026");
  });

  it("date only: a pick closes at once; Clear empties the value", () => {
    render(<Field />);
    fireEvent.click(screen.getByText("Date"));
    fireEvent.click(screen.getByText("Today"));
    expect(document.querySelector("[data-month-calendar]")).toBeNull();
    expect(value()).toMatch(/^\d{2}\.\d{2}\.\d{4}$/);
    fireEvent.click(screen.getByLabelText("Clear"));
    expect(value()).toBe("");
  });
});

describe("deadline field", () => {
  it("switching to no deadline clears the stored text; invalid shows the reminder", () => {
    const onText = vi.fn();
    const onDated = vi.fn();
    const { rerender } = render(<DeadlineField dated value="15.03.2026" onChangeText={onText} onDatedChange={onDated} />);
    expect(screen.getByText("15 Mar 2026")).toBeTruthy();
    fireEvent.click(screen.getByText("No deadline"));
    expect(onDated).toHaveBeenCalledWith(false);
    expect(onText).toHaveBeenCalledWith("");
    rerender(<DeadlineField dated={false} value="" onChangeText={onText} onDatedChange={onDated} invalid />);
    expect(document.querySelector("[data-date-field]")).toBeNull();
    expect(screen.getByRole("alert").textContent).toBe("Pick a date, or choose No deadline, to save");
    act(() => useAppStore.setState({ locale: "de" }));
    expect(screen.getByRole("alert").textContent).toBe("Wähle ein Datum oder »Ohne Frist«, um zu speichern");
  });
});
