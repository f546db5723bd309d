// Whether the command palette and the shortcut help are open. Both read the
// command registry and open each other (the palette's help row, the help and
// palette shortcuts), and the title bar's search button opens the palette, so
// their open state lives beside the registry rather than in either feature.
import { create } from "zustand";

type OpenState = { open: boolean; setOpen: (open: boolean) => void };

export const useCommandPalette = create<OpenState>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));

export const useShortcutsHelp = create<OpenState>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
