// Whether the command palette is open. The title bar's search button and the
// shortcut host open it; the palette itself closes it.
import { create } from "zustand";

type CommandPaletteState = { open: boolean; setOpen: (open: boolean) => void };

export const useCommandPalette = create<CommandPaletteState>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
