// Whether the phone layout's create sheet is open.
import { create } from "zustand";

type CreateMenuState = { open: boolean; show: () => void; hide: () => void };

export const useCreateMenu = create<CreateMenuState>()((set) => ({
  open: false,
  show: () => set({ open: true }),
  hide: () => set({ open: false }),
}));
