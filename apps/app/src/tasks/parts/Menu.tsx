// The small option menus of the task screens: a panel that reveals under its
// owner, closed by Escape (through the layer stack) or by a click outside
// any element carrying the owner's attribute.
import { motion } from "motion/react";
import { useEffect, type CSSProperties, type ReactNode } from "react";

import { DropdownLayer } from "@/components/DropdownLayer";
import { FloatSurface, TextColor } from "@/theme";

/**
 * Closes the open menu on a click outside every element that has `attr`. The
 * listener starts one tick after the menu opened, so the opening click does
 * not close it again.
 */
export function useOutsideClose(open: boolean, attr: string, onClose: () => void, capture = false): void {
  useEffect(() => {
    if (!open) return;
    const onDown = (e: MouseEvent) => {
      const target = e.target as Element | null;
      if (target && target.closest(`[${attr}]`)) return;
      onClose();
    };
    const timer = setTimeout(() => document.addEventListener("click", onDown, capture));
    return () => {
      clearTimeout(timer);
      document.removeEventListener("click", onDown, capture);
    };
  }, [open, attr, onClose, capture]);
}

export function MenuPanel({ onClose, style, children }: { onClose: () => void; style?: CSSProperties; children: ReactNode }) {
  return (
    <DropdownLayer onClose={onClose}>
      <motion.div
        role="menu"
        initial={{ opacity: 0, y: -4, scale: 0.98 }}
        animate={{ opacity: 1, y: 0, scale: 1 }}
        transition={{ duration: 0.12 }}
        style={{ ...FloatSurface, position: "absolute", zIndex: 50, padding: 4, maxHeight: 320, overflowY: "auto", transformOrigin: "top left", ...style }}
      >
        {children}
      </motion.div>
    </DropdownLayer>
  );
}

/** The look both the menus and the form's pickers give a choice row. */
function menuRowStyle(selected: boolean, muted = false): CSSProperties {
  return {
    display: "flex",
    alignItems: "center",
    gap: 8,
    width: "100%",
    height: 32,
    padding: "0 10px",
    border: 0,
    borderRadius: 8,
    background: "transparent",
    cursor: "pointer",
    fontFamily: "inherit",
    fontSize: 13,
    textAlign: "left",
    color: selected ? TextColor.primary : muted ? TextColor.muted : TextColor.secondary,
    fontWeight: selected ? 700 : 500,
    whiteSpace: "nowrap",
    overflow: "hidden",
    textOverflow: "ellipsis",
  };
}

type ChoiceRowProps = { label: string; dot?: string; muted?: boolean; selected: boolean; onPress: () => void };

function ChoiceRow({ label, dot, muted, selected, onPress, role }: ChoiceRowProps & { role: "menuitemradio" | "option" }) {
  const checked = role === "option" ? { "aria-selected": selected } : { "aria-checked": selected };
  return (
    <button type="button" role={role} {...checked} onClick={onPress} className="morvanith-menu-item" style={menuRowStyle(selected, muted)}>
      {dot ? <span aria-hidden style={{ width: 8, height: 8, borderRadius: 4, background: dot, flexShrink: 0 }} /> : null}
      <span style={{ overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap" }}>{label}</span>
    </button>
  );
}

export function MenuItem(props: Omit<ChoiceRowProps, "muted">) {
  return <ChoiceRow {...props} role="menuitemradio" />;
}

/** A row of a list box (the form's pickers). */
export function MenuOption(props: ChoiceRowProps) {
  return <ChoiceRow {...props} role="option" />;
}
