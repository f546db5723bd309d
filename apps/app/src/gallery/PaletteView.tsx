// The command palette alone over an empty page, for the keystroke benchmark:
// the benchmark hands in the planner through `window.galleryPalette` and
// types into the open palette.
import { useEffect, useState } from "react";
import { MemoryRouter } from "react-router";

import { CommandPalette, useCommandPalette } from "@/palette";
import { useAppStore } from "@/store";
import type { Goal, Habit, Task } from "@/types/records";

import { useRootTheme } from "./Gallery";

declare global {
  interface Window {
    galleryPalette?: { load: (data: { tasks: Task[]; habits?: Habit[]; goals?: Goal[] }) => void; open: () => void };
  }
}

export function PaletteView() {
  useRootTheme("system");
  const [ready, setReady] = useState(false);
  useEffect(() => {
    window.galleryPalette = {
      load: ({ tasks, habits = [], goals = [] }) => useAppStore.setState({ tasks, habits, goals, locale: "en" }),
      open: () => useCommandPalette.getState().setOpen(true),
    };
    setReady(true);
  }, []);
  return (
    <MemoryRouter>
      <main data-gallery-ready={ready ? "1" : "0"} style={{ minHeight: "100vh" }} />
      <CommandPalette />
    </MemoryRouter>
  );
}
