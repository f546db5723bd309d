// Whether the shortcut help sheet is open.
import { create } from "zustand";

export const useShortcutsHelp = create<{ open: boolean; setOpen: (open: boolean) => void }>()((set) => ({
  open: false,
  setOpen: (open) => set({ open }),
}));
