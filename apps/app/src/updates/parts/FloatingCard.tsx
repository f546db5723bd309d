// The frame both the update card and the install card float in: bottom
// right on wide layouts, across the width above the tab bar on phones. It
// reports the room it takes so the page can keep that space free.
import { motion } from "motion/react";
import { useLayoutEffect, useRef, type ReactNode } from "react";

import { Spring } from "@/lib/motion";
import { BottomTabInset, FloatSurface, TextColor } from "@/theme";

export const CARD_WIDTH = 360;
const EDGE = 16;
const PHONE_SIDE = 10;
const PHONE_GAP = 8;

export function FloatingCard({ mobileShell, onReserve, testId, children }: { mobileShell: boolean; onReserve: (height: number) => void; testId: string; children: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    const gap = mobileShell ? PHONE_GAP : EDGE;
    const report = () => onReserve(Math.ceil(el.getBoundingClientRect().height) + gap);
    report();
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(report) : null;
    observer?.observe(el);
    return () => {
      observer?.disconnect();
      onReserve(0);
    };
  }, [mobileShell, onReserve]);

  const place = mobileShell
    ? { left: PHONE_SIDE, right: PHONE_SIDE, bottom: `calc(${BottomTabInset + PHONE_GAP}px + env(safe-area-inset-bottom, 0px))` }
    : { right: EDGE, bottom: EDGE, width: CARD_WIDTH, maxWidth: `calc(100% - ${2 * EDGE}px)` };
  return (
    <motion.div
      ref={ref}
      data-testid={testId}
      initial={{ opacity: 0, y: 12 }}
      animate={{ opacity: 1, y: 0 }}
      transition={{ type: "spring", ...Spring.snappy }}
      style={{
        position: "fixed",
        ...place,
        boxSizing: "border-box",
        padding: 14,
        zIndex: 150,
        color: TextColor.primary,
        ...FloatSurface,
      }}
    >
      {children}
    </motion.div>
  );
}

export function PrimaryButton({ label, onPress, accent, onAccent, testId }: { label: string; onPress: () => void; accent: string; onAccent: string; testId?: string }) {
  return (
    <button
      type="button"
      data-testid={testId}
      onClick={onPress}
      style={{
        border: 0,
        borderRadius: 8,
        padding: "7px 14px",
        background: accent,
        color: onAccent,
        fontSize: 13,
        fontWeight: 600,
        cursor: "pointer",
        flexShrink: 0,
        fontFamily: "inherit",
      }}
    >
      {label}
    </button>
  );
}
