// The phone layout's bottom tab bar. A tap opens a tab; a finger slid along
// the bar highlights the slot under it and opens that one on release; a long
// press turns on edit mode, where tabs wiggle, can be dragged to another slot
// and, tapped, offer the slot menu (start tab, replace with another screen).
// Every change is stored in the device preferences at once.
import { useEffect, useLayoutEffect, useRef, useState, type PointerEvent as ReactPointerEvent, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";

import { tabMeta } from "@/commands/labels";
import { BottomSheet } from "@/components/BottomSheet";
import { haptic } from "@/components/hooks";
import { Icon } from "@/components/Icon";
import { useBreakpoint } from "@/components/use-breakpoint";
import { Duration } from "@/lib/motion";
import { useDevicePrefs } from "@/lib/prefs";
import { activeTab, dropSlot, isTabRoot, moveTab, setSlot, setStart, slotDuringMove, TAB_IDS, tabAtX, tabHref, type TabId } from "@/lib/tab-config";
import { effectiveZoom, windowRect } from "@/platform/geometry";
import { claimsSwipe } from "@/schedule";
import { useAppStore } from "@/store";
import { accentTint, Border, Shadow, Surface, TextColor, themeAccent, withAlpha } from "@/theme";

import { DRAG_START_PX, LONG_PRESS_MS, TAB_BAR_HEIGHT, TAB_BAR_SIDE, tabLabelSize } from "./layout";
import { TAB_BAR_TEXT } from "./texts";

/** One finger on the bar, from down to up. */
type Gesture = {
  id: number;
  x0: number;
  y0: number;
  /** The bar's left edge and width in window pixels, for the slot under the finger. */
  left: number;
  width: number;
  /** Window pixels per layout pixel. */
  zoom: number;
  slot: number;
  editing: boolean;
  scrub: boolean;
  highlight: number;
  longPressed: boolean;
  dragging: boolean;
  offset: number;
  target: number;
};

/** A tab being dragged in edit mode; `settling` while it glides into its new slot. */
type Drag = { slot: number; offset: number; target: number; settling: boolean };

const WIGGLE = "morvanith-tab-wiggle";
const WIGGLE_CSS =
  `@keyframes ${WIGGLE} { 0% { transform: rotate(0deg) } 25% { transform: rotate(2.5deg) } 75% { transform: rotate(-2.5deg) } 100% { transform: rotate(0deg) } }` +
  ` @keyframes morvanith-tab-tile { from { opacity: 0 } to { opacity: 1 } }`;

export function BottomTabBar() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const config = useDevicePrefs((s) => s.tabBar);
  const setTabBar = useDevicePrefs((s) => s.setTabBar);
  const { width: windowWidth } = useBreakpoint();
  const { pathname } = useLocation();
  const navigate = useNavigate();

  const [editPath, setEditPath] = useState<string | null>(null);
  const [menuSlot, setMenuSlot] = useState<number | null>(null);
  const [highlight, setHighlight] = useState<number | null>(null);
  const [pressed, setPressed] = useState<number | null>(null);
  const [drag, setDrag] = useState<Drag | null>(null);
  const [snap, setSnap] = useState(false);
  const barRef = useRef<HTMLDivElement | null>(null);
  const gesture = useRef<Gesture | null>(null);
  const longPressTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const settleTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const tabs = config.tabs;
  const count = tabs.length;
  const editing = editPath !== null && editPath === pathname;
  const meta = tabMeta(locale);
  const accent = themeAccent(theme);
  const tint = accentTint(theme);
  const longest = Math.max(...tabs.map((id) => meta[id].label.length));
  const labelSize = tabLabelSize(windowWidth, count, longest);
  const routeTab = activeTab(pathname, tabs);
  const active = highlight ?? (routeTab === null ? -1 : tabs.indexOf(routeTab));

  const slotWidth = () => ((barRef.current?.offsetWidth ?? 0) - 2 * TAB_BAR_SIDE) / Math.max(count, 1);

  const clearLongPress = () => {
    if (longPressTimer.current !== null) clearTimeout(longPressTimer.current);
    longPressTimer.current = null;
  };

  useEffect(
    () => () => {
      clearLongPress();
      if (settleTimer.current !== null) clearTimeout(settleTimer.current);
    },
    [],
  );

  // A stored order lays the tabs out in their new slots: the drag returns to
  // rest in the same frame, without gliding back from its old offsets.
  const order = tabs.join();
  useLayoutEffect(() => {
    setDrag(null);
    setSnap(true);
    const frame = requestAnimationFrame(() => setSnap(false));
    return () => cancelAnimationFrame(frame);
  }, [order]);

  // Leaving edit mode (another path, or the backdrop) ends whatever it had open.
  useEffect(() => {
    if (editing) return;
    setMenuSlot(null);
    setDrag(null);
  }, [editing]);

  const open = (id: TabId) => {
    if (activeTab(pathname, tabs) === id && isTabRoot(pathname, tabs)) return;
    void navigate(tabHref(id));
  };

  const onPointerDown = (e: ReactPointerEvent<HTMLDivElement>) => {
    if (gesture.current || (e.pointerType === "mouse" && e.button !== 0)) return;
    if (editing && drag?.settling) return;
    const bar = e.currentTarget;
    const rect = windowRect(bar);
    const slot = tabAtX(e.clientX - rect.left, rect.width, count);
    gesture.current = {
      id: e.pointerId,
      x0: e.clientX,
      y0: e.clientY,
      left: rect.left,
      width: rect.width,
      zoom: effectiveZoom(bar),
      slot,
      editing,
      scrub: false,
      highlight: slot,
      longPressed: false,
      dragging: false,
      offset: 0,
      target: slot,
    };
    bar.setPointerCapture?.(e.pointerId);
    if (editing) return;
    setPressed(slot);
    clearLongPress();
    const path = pathname;
    longPressTimer.current = setTimeout(() => {
      longPressTimer.current = null;
      const g = gesture.current;
      if (!g || g.scrub) return;
      g.longPressed = true;
      setPressed(null);
      haptic("longPress");
      setMenuSlot(null);
      setEditPath(path);
    }, LONG_PRESS_MS);
  };

  const onPointerMove = (e: ReactPointerEvent<HTMLDivElement>) => {
    const g = gesture.current;
    if (!g || g.id !== e.pointerId) return;
    const dx = e.clientX - g.x0;
    const dy = e.clientY - g.y0;
    if (g.editing) {
      const offset = dx / g.zoom;
      if (!g.dragging) {
        if (Math.abs(offset) < DRAG_START_PX) return;
        g.dragging = true;
        haptic("lift");
      }
      const target = dropSlot(g.slot, offset, slotWidth(), count);
      if (target !== g.target) haptic("tick");
      g.offset = offset;
      g.target = target;
      setDrag({ slot: g.slot, offset, target, settling: false });
      return;
    }
    if (g.longPressed) return;
    if (!g.scrub) {
      // A finger that wanders off is not resting on the tab any more.
      if (Math.hypot(dx, dy) > 10) clearLongPress();
      if (!claimsSwipe(dx, dy)) return;
      g.scrub = true;
      clearLongPress();
      setPressed(null);
    }
    const slot = tabAtX(e.clientX - g.left, g.width, count);
    if (slot !== g.highlight) haptic("tick");
    g.highlight = slot;
    setHighlight(slot);
  };

  const finish = (e: ReactPointerEvent<HTMLDivElement>, cancelled: boolean) => {
    const g = gesture.current;
    if (!g || g.id !== e.pointerId) return;
    gesture.current = null;
    clearLongPress();
    setPressed(null);
    if (g.editing) {
      if (!g.dragging) {
        if (!cancelled) setMenuSlot(g.slot);
        return;
      }
      const target = cancelled ? g.slot : g.target;
      if (!cancelled) haptic("drop");
      const width = slotWidth();
      setDrag({ slot: g.slot, offset: (target - g.slot) * width, target, settling: true });
      if (settleTimer.current !== null) clearTimeout(settleTimer.current);
      settleTimer.current = setTimeout(() => {
        settleTimer.current = null;
        if (target === g.slot) setDrag(null);
        else setTabBar(moveTab(useDevicePrefs.getState().tabBar, g.slot, target));
      }, Duration.fast);
      return;
    }
    if (g.scrub) {
      setHighlight(null);
      if (!cancelled) open(tabs[g.highlight]);
      return;
    }
    if (!cancelled && !g.longPressed) open(tabs[g.slot]);
  };

  const closeMenu = () => setMenuSlot(null);
  const menuTab = editing && menuSlot !== null ? tabs[menuSlot] : undefined;
  const t = TAB_BAR_TEXT[locale];

  return (
    <>
      <style>{WIGGLE_CSS}</style>
      {editing ? <div data-tab-edit-backdrop="" onClick={() => setEditPath(null)} style={{ position: "absolute", inset: 0, zIndex: 49, background: "transparent" }} /> : null}
      <div
        ref={barRef}
        role="tablist"
        data-tab-bar=""
        data-editing={editing ? "" : undefined}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={(e) => finish(e, false)}
        onPointerCancel={(e) => finish(e, true)}
        // The bar acts on the pointer's release. The click a tap would send
        // after it would land on whatever that release opened (the slot
        // menu's scrim) and close it again.
        onTouchEnd={(e) => {
          if (e.cancelable) e.preventDefault();
        }}
        onContextMenu={(e) => e.preventDefault()}
        style={{
          position: "relative",
          zIndex: 50,
          flexShrink: 0,
          boxSizing: "border-box",
          display: "flex",
          height: `calc(${TAB_BAR_HEIGHT}px + env(safe-area-inset-bottom, 0px))`,
          paddingBottom: "env(safe-area-inset-bottom, 0px)",
          paddingLeft: TAB_BAR_SIDE,
          paddingRight: TAB_BAR_SIDE,
          background: withAlpha(Surface.card, 0.96),
          borderTop: `0.5px solid ${Border.hover}`,
          touchAction: "none",
          userSelect: "none",
          WebkitUserSelect: "none",
          WebkitTouchCallout: "none",
        }}
      >
        {tabs.map((id, i) => {
          const dragged = drag !== null && drag.slot === i;
          const shift = drag === null ? 0 : dragged ? drag.offset : (slotDuringMove(i, drag.slot, drag.target) - i) * slotWidth();
          const glide = snap || (dragged && !drag.settling) ? "none" : `transform ${Duration.fast}ms ease-out`;
          const isActive = i === active;
          const colour = isActive ? accent.primary : TextColor.secondary;
          return (
            <div
              key={id}
              data-tab-slot={i}
              style={{ flex: 1, minWidth: 0, position: "relative", zIndex: dragged ? 2 : 1, transform: shift ? `translateX(${shift}px)` : undefined, transition: glide }}
            >
              <div style={{ height: "100%", animation: editing && !dragged ? `${WIGGLE} 440ms linear ${70 * i}ms infinite` : undefined }}>
                <div style={{ height: "100%", position: "relative", transform: editing && !dragged ? "scale(0.94)" : "scale(1)", transition: `transform ${Duration.fast}ms ease-out` }}>
                  {dragged ? (
                    <div
                      data-tab-tile=""
                      style={{ position: "absolute", inset: "4px 0", borderRadius: 14, background: Surface.elevated, boxShadow: Shadow.float, animation: `morvanith-tab-tile ${Duration.fast}ms ease-out` }}
                    />
                  ) : null}
                  <button
                    type="button"
                    role="tab"
                    aria-selected={isActive}
                    aria-label={meta[id].label}
                    data-tab={id}
                    // Pointer presses are read off the bar's gestures; this answers the keyboard only.
                    onClick={(e) => {
                      if (e.detail === 0 && !editing) open(id);
                    }}
                    style={{
                      position: "relative",
                      width: "100%",
                      height: "100%",
                      display: "flex",
                      flexDirection: "column",
                      alignItems: "center",
                      justifyContent: "center",
                      gap: 3,
                      padding: 0,
                      border: 0,
                      background: "transparent",
                      cursor: "pointer",
                      opacity: pressed === i && !editing ? 0.6 : 1,
                      transform: dragged ? "scale(0.88)" : undefined,
                      transition: `transform ${Duration.fast}ms ease-out`,
                      color: colour,
                    }}
                  >
                    <span style={{ position: "relative", width: 56, height: 30, borderRadius: 15, background: isActive ? tint : "transparent", display: "flex", alignItems: "center", justifyContent: "center" }}>
                      <Icon name={meta[id].symbol} size={26} color={colour} />
                      {editing && id === config.start ? (
                        <span data-start-dot="" style={{ position: "absolute", top: 0, left: 40, width: 7, height: 7, borderRadius: 3.5, background: accent.primary }} />
                      ) : null}
                    </span>
                    <FittedLabel size={labelSize} weight={isActive ? 600 : 500}>
                      {meta[id].label}
                    </FittedLabel>
                  </button>
                </div>
              </div>
            </div>
          );
        })}
      </div>
      <BottomSheet open={menuTab !== undefined} onClose={closeMenu} title={menuTab ? meta[menuTab].label : undefined}>
        {menuTab !== undefined && menuSlot !== null ? (
          <div data-slot-menu={menuTab} style={{ display: "flex", flexDirection: "column", padding: "0 8px 4px" }}>
            <MenuRow
              selected={config.start === menuTab}
              onPress={() => {
                setTabBar(setStart(config, menuTab));
                closeMenu();
              }}
              data-slot-start=""
            >
              <Icon name="home" size={22} color={accent.primary} />
              <span style={{ flex: 1 }}>{t.start}</span>
              {config.start === menuTab ? <Icon name="check" size={20} color={accent.primary} /> : null}
            </MenuRow>
            <div style={{ fontSize: 12, fontWeight: 600, letterSpacing: 0.6, textTransform: "uppercase", color: TextColor.muted, padding: "16px 12px 6px" }}>{t.replace}</div>
            {TAB_IDS.filter((id) => !tabs.includes(id)).map((id) => (
              <MenuRow
                key={id}
                onPress={() => {
                  setTabBar(setSlot(config, menuSlot, id));
                  closeMenu();
                }}
                data-slot-replace={id}
              >
                <Icon name={meta[id].symbol} size={22} color={TextColor.secondary} />
                <span style={{ flex: 1 }}>{meta[id].label}</span>
              </MenuRow>
            ))}
          </div>
        ) : null}
      </BottomSheet>
    </>
  );
}

/** A tab label on one line that shrinks to at most 70 % of its size before it is cut. */
function FittedLabel({ size, weight, children }: { size: number; weight: number; children: string }) {
  const ref = useRef<HTMLSpanElement | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    el.style.fontSize = `${size}px`;
    if (el.scrollWidth > el.clientWidth && el.clientWidth > 0) el.style.fontSize = `${Math.max(size * 0.7, (size * el.clientWidth) / el.scrollWidth)}px`;
  }, [size, weight, children]);
  return (
    <span ref={ref} style={{ fontSize: size, lineHeight: "14px", fontWeight: weight, maxWidth: "100%", whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>
      {children}
    </span>
  );
}

function MenuRow({ selected, onPress, children, ...rest }: { selected?: boolean; onPress: () => void; children: ReactNode } & Record<`data-${string}`, string>) {
  return (
    <button
      type="button"
      role={selected === undefined ? "menuitem" : "menuitemcheckbox"}
      aria-checked={selected}
      onClick={onPress}
      {...rest}
      style={{
        display: "flex",
        alignItems: "center",
        gap: 12,
        minHeight: 48,
        padding: "0 12px",
        border: 0,
        borderRadius: 10,
        background: "transparent",
        color: TextColor.primary,
        fontSize: 16,
        fontWeight: 500,
        textAlign: "left",
        cursor: "pointer",
      }}
    >
      {children}
    </button>
  );
}
