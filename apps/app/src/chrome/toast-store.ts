// One toast at a time: a new one replaces the shown one and restarts its timer.
import { create } from "zustand";

export const TOAST_UNDO_MS = 5000;
export const TOAST_PLAIN_MS = 3000;

export type ToastValue = { id: number; text: string; onUndo?: () => void };

type ToastState = {
  toast: ToastValue | null;
  showToast: (text: string, onUndo?: () => void) => void;
  hideToast: () => void;
};

let timer: ReturnType<typeof setTimeout> | null = null;
let nextId = 1;

function clearTimer(): void {
  if (timer !== null) clearTimeout(timer);
  timer = null;
}

export const useToast = create<ToastState>()((set) => ({
  toast: null,
  showToast: (text, onUndo) => {
    clearTimer();
    const toast: ToastValue = { id: nextId++, text, onUndo };
    set({ toast });
    timer = setTimeout(
      () => {
        timer = null;
        set((s) => (s.toast?.id === toast.id ? { toast: null } : s));
      },
      onUndo ? TOAST_UNDO_MS : TOAST_PLAIN_MS,
    );
  },
  hideToast: () => {
    clearTimer();
    set({ toast: null });
  },
}));

/** Undo hides the toast first, so a slow undo cannot be pressed twice. */
export function pressUndo(): void {
  const { toast, hideToast } = useToast.getState();
  hideToast();
  toast?.onUndo?.();
}
