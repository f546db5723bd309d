// The navigation column of the wide layouts: expanded with labels, or a
// 60-pixel rail of icons; resizable by its right edge; in the tablet tier a
// second copy opens as a drawer over the content.
import { useEffect, useMemo, useRef, useState, type CSSProperties, type MouseEvent as ReactMouseEvent } from "react";
import { motion } from "motion/react";
import { useLocation, useNavigate } from "react-router";

import { Icon } from "@/components/Icon";
import type { Locale } from "@/lib/languages";
import { Spring } from "@/lib/motion";
import { hasDom } from "@/lib/platform";
import { isDesktopShell } from "@/platform/shell";
import { archiveItem, bottomItems, isEntryActive, navItems, type NavEntry } from "@/commands/navigation";
import { DRAG_REGION_ATTR } from "@/platform/plugins/window";
import { ledgerTotals } from "@/rules/ledger";
import { selectTaskSections, useAppStore } from "@/store";
import { Border, Shadow, Surface, TextColor, withAlpha } from "@/theme";
import { themeAccent } from "@/theme/palettes";
import { Fonts } from "@/theme/fonts";
import { SidebarWidth } from "@/theme/tokens";

import { BetaPill, BrandMark } from "@/components/BrandMark";
import { isPlainClick, profileEntry, SIDEBAR_TEXT } from "./chrome-rules";
import { BRAND_LABEL, BRAND_NAME } from "@/components/brand";
import { windowRect } from "@/platform/geometry";
import { useTodayKey } from "@/components/hooks";
import type { Task } from "@/types/records";
import { useUiScale } from "@/components/zoom";

export { ARCHIVE_ICON, archiveItem, bottomItems, navItems } from "@/commands/navigation";
export { SIDEBAR_TEXT } from "./chrome-rules";

export const RAIL_TOP_STRIP = 52;
const PAD = 12;
const ENTRY_H = 36;
const EASE = "cubic-bezier(0.4, 0, 0.2, 1)";
const DURATION = 290;
// Room around the entries for a focus ring (2 px ring, 2 px offset at most).
const FOCUS_ROOM = 4;

type EntryProps = {
  entry: NavEntry;
  active: boolean;
  rail: boolean;
  accent: string;
  onPress: () => void;
  count?: number;
  height?: number;
  icon?: React.ReactNode;
  sublabel?: string;
};

function Entry({ entry, active, rail, accent, onPress, count, height = ENTRY_H, icon, sublabel }: EntryProps) {
  const [hover, setHover] = useState(false);
  const inBrowser = hasDom && !isDesktopShell();
  const onClick = (e: ReactMouseEvent) => {
    if (inBrowser && !isPlainClick(e)) return;
    e.preventDefault();
    onPress();
  };
  return (
    <motion.a
      whileTap={{ scale: 0.97 }}
      transition={{ type: "spring", ...Spring.press }}
      href={inBrowser ? entry.href : undefined}
      role="link"
      tabIndex={0}
      aria-label={entry.label}
      aria-current={active ? "page" : undefined}
      title={rail ? entry.label : undefined}
      data-nav-href={entry.href}
      onClick={onClick}
      onKeyDown={(e) => {
        if (e.key === "Enter" && !inBrowser) onPress();
      }}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        width: "100%",
        height,
        flexShrink: 0,
        boxSizing: "border-box",
        borderRadius: 8,
        border: 0,
        padding: "0 8px",
        display: "flex",
        alignItems: "center",
        gap: 10,
        cursor: "pointer",
        background: active ? Border.grid : hover ? withAlpha(TextColor.primary, 0.06) : "transparent",
        color: TextColor.primary,
        textDecoration: "none",
        overflow: "hidden",
      }}
    >
      <span style={{ width: 20, height: 20, flexShrink: 0, display: "flex", alignItems: "center", justifyContent: "center" }}>
        {icon ?? <Icon name={entry.icon} size={20} color={accent} />}
      </span>
      <span
        style={{
          display: "flex",
          alignItems: "center",
          flex: 1,
          minWidth: 0,
          opacity: rail ? 0 : 1,
          transition: `opacity ${DURATION}ms ${rail ? "cubic-bezier(0, 0, 0.2, 1)" : "cubic-bezier(0.4, 0, 1, 1)"}`,
        }}
      >
        <span style={{ display: "flex", flexDirection: "column", minWidth: 0, flex: 1 }}>
          <span style={{ fontSize: 15, fontWeight: active ? 500 : 400, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{entry.label}</span>
          {/* On the active entry's grey the secondary colour falls under 4.5:1. */}
          {sublabel ? <span style={{ fontSize: 12, color: active ? TextColor.primary : TextColor.secondary, whiteSpace: "nowrap" }}>{sublabel}</span> : null}
        </span>
        {count ? (
          <span data-today-count="" style={{ fontSize: 13, color: active ? TextColor.primary : TextColor.secondary, marginLeft: 8 }}>
            {count}
          </span>
        ) : null}
      </span>
    </motion.a>
  );
}

function GroupLabel({ text, rail, first }: { text: string; rail: boolean; first?: boolean }) {
  return (
    <div
      style={{
        width: "100%",
        height: rail ? 0 : 30,
        marginTop: first ? 0 : rail ? -4 : 12,
        display: "flex",
        alignItems: "flex-end",
        overflow: "hidden",
        transition: `height ${DURATION}ms ${EASE}, margin ${DURATION}ms ${EASE}`,
      }}
    >
      <span style={{ fontSize: 13, fontWeight: 600, color: TextColor.secondary, padding: "0 8px", opacity: rail ? 0 : 1, transition: `opacity ${DURATION}ms` }}>{text}</span>
    </div>
  );
}

export type SidebarProps = {
  collapsed?: boolean;
  overlay?: boolean;
  onNavigate?: () => void;
  width?: number;
  onResize?: (width: number) => void;
};

/**
 * The number of tasks for today. The sidebar selects the count, not the task
 * list: the list changes with every key typed in a task's title and the count
 * seldom, so the sidebar does not re-render per key. `today` is part of the
 * key because the count moves when the logical day turns.
 */
function useTodayCount(dayStartHour: number, today: string): number {
  const counted = useRef<{ tasks: readonly Task[]; key: string; count: number } | null>(null);
  return useAppStore((s) => {
    const key = `${dayStartHour}|${today}`;
    const before = counted.current;
    if (before && before.tasks === s.tasks && before.key === key) return before.count;
    const count = selectTaskSections({ tasks: s.tasks, settings: { dayStartHour } }).today.length;
    counted.current = { tasks: s.tasks, key, count };
    return count;
  });
}

export function Sidebar({ collapsed = false, overlay = false, onNavigate, width = SidebarWidth.expanded, onResize }: SidebarProps) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const today = useTodayKey(dayStartHour);
  const todayCount = useTodayCount(dayStartHour, today);
  const ledger = useAppStore((s) => s.ledger);
  const name = useAppStore((s) => s.profile.name);
  const uiScale = useUiScale();
  const accent = themeAccent(theme).primary;
  const inShell = isDesktopShell();
  const rail = collapsed && !overlay;
  const [instant, setInstant] = useState(false);
  const container = useRef<HTMLElement>(null);

  const totalXp = useMemo(() => ledgerTotals(ledger).totalXp, [ledger]);
  const profile = profileEntry(name ?? "", totalXp, locale);

  const nav = navItems(locale);
  const [settings, profileItem] = bottomItems(locale);
  const archive = archiveItem(locale);
  const press = (href: string) => {
    if (pathname !== href) void navigate(href);
    onNavigate?.();
  };
  const entry = (e: NavEntry, extra: Partial<EntryProps> = {}) => (
    <Entry key={e.href} entry={e} active={isEntryActive(e.href, pathname)} rail={rail} accent={accent} onPress={() => press(e.href)} {...extra} />
  );

  const shown = rail ? SidebarWidth.collapsed : width;
  const style: CSSProperties = {
    height: "100%",
    width: shown,
    flexShrink: 0,
    boxSizing: "border-box",
    background: Surface.rail,
    borderRight: `0.5px solid ${Border.hover}`,
    padding: `0 ${PAD}px 12px`,
    display: "flex",
    flexDirection: "column",
    position: overlay ? "absolute" : "relative",
    left: overlay ? 0 : undefined,
    top: overlay ? 0 : undefined,
    boxShadow: overlay ? Shadow.overlay : undefined,
    zIndex: 50,
    transition: instant ? "none" : `width ${DURATION}ms ${EASE}`,
  };
  const drag = inShell ? { [DRAG_REGION_ATTR]: "" } : {};
  return (
    <aside ref={container} data-sidebar="" data-sidebar-mode={overlay ? "overlay" : rail ? "rail" : "expanded"} data-shortcuts-block={overlay ? "" : undefined} style={style}>
      {inShell ? (
        <div
          {...drag}
          data-rail-strip=""
          style={{
            height: RAIL_TOP_STRIP,
            flexShrink: 0,
            margin: rail ? `0 -12.5px 0 -${PAD}px` : 0,
            background: rail ? Surface.canvas : undefined,
            borderBottom: rail ? `0.5px solid ${Border.hover}` : undefined,
          }}
        />
      ) : null}
      <div
        {...drag}
        role="img"
        aria-label={BRAND_LABEL}
        style={{ height: inShell ? 48 : 52, flexShrink: 0, display: "flex", alignItems: "flex-end", padding: "0 0 4px 4px", gap: 10, overflow: "hidden" }}
      >
        <span style={{ flexShrink: 0, display: "flex" }}>
          <BrandMark size={28} />
        </span>
        <span
          style={{
            fontFamily: Fonts.brand,
            fontWeight: 700,
            fontSize: 22,
            lineHeight: "28px",
            letterSpacing: -0.5,
            userSelect: "none",
            color: TextColor.primary,
            opacity: rail ? 0 : 1,
            transition: `opacity ${DURATION}ms`,
            display: "flex",
            alignItems: "center",
            gap: 6,
            whiteSpace: "nowrap",
          }}
        >
          {BRAND_NAME}
          {shown >= 216 ? <BetaPill theme={theme} /> : null}
        </span>
      </div>
      {/* The scrolling list clips what lies outside it; the inset leaves room
          for the entries' focus ring, and the negative margin keeps the entries
          where they were. */}
      <nav
        data-sidebar-nav=""
        style={{
          flex: 1,
          minHeight: 0,
          overflowY: "auto",
          display: "flex",
          flexDirection: "column",
          alignItems: "center",
          gap: 4,
          scrollbarWidth: "none",
          padding: `${FOCUS_ROOM}px`,
          margin: `-${FOCUS_ROOM}px`,
        }}
      >
        <GroupLabel text={SIDEBAR_TEXT[locale].planner} rail={rail} first />
        {entry(nav[0], { count: todayCount })}
        {nav.slice(1, 4).map((e) => entry(e))}
        <GroupLabel text={SIDEBAR_TEXT[locale].progress} rail={rail} />
        {nav.slice(4, 7).map((e) => entry(e))}
      </nav>
      <div style={{ marginTop: 8, display: "flex", flexDirection: "column", gap: 4 }}>
        {entry(nav[7])}
        {entry(archive)}
        {entry(settings)}
        {entry(
          { ...profileItem, label: profile.label },
          {
            height: 52,
            sublabel: profile.sublabel,
            icon: (
              <span
                style={{
                  width: 32,
                  height: 32,
                  flexShrink: 0,
                  borderRadius: 16,
                  background: Border.hover,
                  display: "flex",
                  alignItems: "center",
                  justifyContent: "center",
                  fontSize: 14,
                  fontWeight: 600,
                  color: TextColor.primary,
                  marginLeft: -6,
                }}
              >
                {profile.initial ?? <Icon name="person" size={16} color={TextColor.secondary} />}
              </span>
            ),
          },
        )}
      </div>
      {onResize && !rail && !overlay ? <ResizeEdge container={container} uiScale={uiScale} onResize={onResize} setInstant={setInstant} /> : null}
    </aside>
  );
}

/**
 * The drag strip on the right edge. The new width comes from where the pointer
 * is, measured in window pixels, so the edge stays under the pointer at any
 * interface scale. The drag ends on release, cancel, lost capture or when the
 * window loses focus; otherwise a drag interrupted by the system would leave
 * the resize cursor and the no-select mode stuck on the page.
 */
function ResizeEdge({
  container,
  uiScale,
  onResize,
  setInstant,
}: {
  container: React.RefObject<HTMLElement | null>;
  uiScale: number;
  onResize: (width: number) => void;
  setInstant: (on: boolean) => void;
}) {
  const end = useRef<(() => void) | null>(null);
  useEffect(() => () => end.current?.(), []);
  const onPointerDown = (event: React.PointerEvent<HTMLDivElement>) => {
    const el = container.current;
    if (!el || event.button !== 0) return;
    event.preventDefault();
    end.current?.();
    const edge = event.currentTarget;
    const rect = windowRect(el);
    // Where on the strip the pointer took hold, so the edge does not jump to it.
    const grab = event.clientX - rect.right;
    const pointerId = event.pointerId;
    setInstant(true);
    const body = document.body;
    // WebKitGTK knows text selection only by its prefixed name.
    const props = ["cursor", "user-select", "-webkit-user-select"] as const;
    const previous = props.map((p) => body.style.getPropertyValue(p));
    body.style.setProperty("cursor", "col-resize");
    body.style.setProperty("user-select", "none");
    body.style.setProperty("-webkit-user-select", "none");
    try {
      edge.setPointerCapture(pointerId);
    } catch {
      /* capture is a convenience; window listeners still follow the pointer */
    }
    const onMove = (e: PointerEvent) => {
      if (e.pointerId !== pointerId) return;
      onResize((e.clientX - grab - rect.left) / uiScale);
    };
    const onEndEvent = (e: Event) => {
      if (e instanceof PointerEvent && e.pointerId !== pointerId) return;
      finish();
    };
    const finish = () => {
      end.current = null;
      window.removeEventListener("pointermove", onMove);
      window.removeEventListener("pointerup", onEndEvent);
      window.removeEventListener("pointercancel", onEndEvent);
      window.removeEventListener("blur", onEndEvent);
      edge.removeEventListener("lostpointercapture", onEndEvent);
      try {
        if (edge.hasPointerCapture?.(pointerId)) edge.releasePointerCapture(pointerId);
      } catch {
        /* already released */
      }
      props.forEach((p, i) => (previous[i] ? body.style.setProperty(p, previous[i]) : body.style.removeProperty(p)));
      setInstant(false);
    };
    end.current = finish;
    window.addEventListener("pointermove", onMove);
    window.addEventListener("pointerup", onEndEvent);
    window.addEventListener("pointercancel", onEndEvent);
    window.addEventListener("blur", onEndEvent);
    edge.addEventListener("lostpointercapture", onEndEvent);
  };
  return (
    <div
      data-sidebar-resize=""
      onPointerDown={onPointerDown}
      style={{ position: "absolute", top: 0, right: 0, width: 7, height: "100%", cursor: "col-resize", zIndex: 51, touchAction: "none" }}
    />
  );
}
