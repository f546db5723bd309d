// The room the floating messages (the toast, the unsaved-changes notice) take
// at the bottom of the window, in layout pixels. The page keeps that strip
// free of its own controls and the tour keeps its bubble and pill above it,
// so a press meant for a control never lands on a message's Undo instead.
import { useLayoutEffect, type RefObject } from "react";
import { create } from "zustand";

import { effectiveZoom, windowRect } from "@/platform/geometry";

/** The update and install cards (reported by the root layout), then the messages stacked above them. */
export type FloatingKey = "cards" | "toast" | "notice";

type FloatingRoom = {
  room: Readonly<Record<FloatingKey, number>>;
  setRoom: (key: FloatingKey, height: number) => void;
};

export const useFloatingRoom = create<FloatingRoom>()((set) => ({
  room: { cards: 0, toast: 0, notice: 0 },
  setRoom: (key, height) => set((s) => (s.room[key] === height ? s : { room: { ...s.room, [key]: height } })),
}));

/** The phone layout's bottom tab bar (the mobile chrome is a feature of its own, loaded apart). */
const TAB_BAR_H = 58;

/** A floating thing's CSS bottom: `offset` above the window's edge, or above the tab bar on a phone. */
export function floatingBase(mobileShell: boolean, offset: number): string {
  return mobileShell ? `calc(${TAB_BAR_H + offset}px + env(safe-area-inset-bottom, 0px))` : `${offset}px`;
}

/** The space between a message and what lies below it: the window's edge, a card, the tab bar. */
export const floatingGap = (mobileShell: boolean): number => (mobileShell ? 8 : 16);

/**
 * The whole strip at the bottom that floating things take, gaps included:
 * the cards, each message with the gap below it, and one more gap above the
 * top message so that no control touches it.
 */
export function floatingStrip(room: Readonly<Record<FloatingKey, number>>, gap: number): number {
  const messages = room.toast + room.notice;
  return room.cards + (messages > 0 ? messages + gap : 0);
}

/**
 * Reports the element's height plus `gap` as the room of `key` while it is
 * shown, and gives the room back when it goes. `shown` is false or null while
 * hidden, else anything that changes when the element is replaced by a new
 * one (a new toast), so that the new element is the one measured. Heights are layout pixels:
 * the root is zoomed by the interface scale and the engines disagree on
 * whether rectangles include that zoom.
 */
export function useReportFloatingRoom(key: FloatingKey, ref: RefObject<HTMLElement | null>, shown: boolean | number | null, gap: number): void {
  useLayoutEffect(() => {
    const el = ref.current;
    const { setRoom } = useFloatingRoom.getState();
    if (shown === false || shown === null || !el) {
      setRoom(key, 0);
      return;
    }
    const report = () => setRoom(key, Math.ceil(windowRect(el).height / effectiveZoom(el)) + gap);
    report();
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(report) : null;
    observer?.observe(el);
    return () => {
      observer?.disconnect();
      setRoom(key, 0);
    };
  }, [key, ref, shown, gap]);
}
