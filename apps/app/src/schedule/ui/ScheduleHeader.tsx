// The bar above the schedule: the period's title (which opens the date
// picker), Today, previous and next, the Google refresh, the week badge and
// the view switch; in the phone layout a view menu and the inbox instead of
// the arrows.
import { useEffect, useState, type ReactNode } from "react";

import { Segmented, type SegmentItem } from "@/components/controls";
import { Icon } from "@/components/Icon";
import { TopBarTitleText, useTopBarTitle } from "@/components/top-bar-title";
import { joinLabel, type Locale } from "@/lib/languages";
import { formatMonthNom } from "@/lib/texts";
import type { ViewMode } from "@/schedule/views";
import { Border, Functional, onDanger, Radius, Surface, TextColor } from "@/theme";
import { periodTitle } from "./state";
import { SCHEDULE_TEXT } from "./texts";

export type RefreshControl = { busy: boolean; failed: boolean; label: string; onPress: () => void };

export type ViewOption = { id: ViewMode; label: string; a11y: string };

type Common = { locale: Locale; refresh?: RefreshControl | null; onToday: () => void; onPickDate: () => void; viewOptions: readonly ViewOption[]; onViewChange: (view: ViewMode) => void; dayKey: string };

export type DesktopHeaderProps = Common & { variant: "desktop"; mode: ViewMode; weekNumber: number | null; onPrev: () => void; onNext: () => void };

export type MobileHeaderProps = Common & { variant: "mobile"; todayKey: string; viewValue: ViewMode; viewShort: string; inboxCount: number; onInbox: () => void };

export const BADGE_CAP = 99;
const VIEW_MENU = "schedule-view";

export function ScheduleHeader(props: DesktopHeaderProps | MobileHeaderProps) {
  return props.variant === "mobile" ? <MobileHeader {...props} /> : <DesktopHeader {...props} />;
}

function HoverButton({ children, style, hoverBg = Surface.hover, ...rest }: React.ButtonHTMLAttributes<HTMLButtonElement> & { hoverBg?: string; children?: ReactNode }) {
  const [hover, setHover] = useState(false);
  return (
    <button type="button" {...rest} onPointerEnter={() => setHover(true)} onPointerLeave={() => setHover(false)} style={{ border: 0, cursor: "pointer", color: TextColor.primary, ...style, background: hover ? hoverBg : (style?.background ?? "transparent") }}>
      {children}
    </button>
  );
}

function RefreshButton({ refresh, size, icon }: { refresh: RefreshControl; size: number; icon: number }) {
  return (
    <HoverButton data-schedule-refresh aria-label={refresh.label} title={refresh.label} onClick={refresh.onPress} style={{ width: size, height: size, borderRadius: size / 2, display: "flex", alignItems: "center", justifyContent: "center" }}>
      {refresh.busy ? (
        <span aria-hidden style={{ width: icon - 4, height: icon - 4, borderRadius: "50%", border: `2px solid ${TextColor.secondary}`, borderTopColor: "transparent", animation: "schedule-spin 0.8s linear infinite" }} />
      ) : (
        <Icon name={refresh.failed ? "sync_problem" : "refresh"} size={icon} color={refresh.failed ? Functional.danger : TextColor.secondary} />
      )}
    </HoverButton>
  );
}

const titleStyle = { fontSize: 22, lineHeight: "28px", fontWeight: 500, fontVariantNumeric: "tabular-nums", whiteSpace: "nowrap" } as const;

function DesktopHeader({ locale, mode, viewOptions, onViewChange, dayKey, weekNumber, onPrev, onNext, onToday, onPickDate, refresh }: DesktopHeaderProps) {
  const t = SCHEDULE_TEXT[locale];
  const title = periodTitle(mode, dayKey, (m) => formatMonthNom(m, locale));
  const year = Number(dayKey.slice(0, 4));
  const items: SegmentItem[] = viewOptions.map((o) => ({ id: o.id, label: o.label, accessibilityLabel: o.a11y }));
  return (
    <div data-schedule-header style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 12 }}>
      <div style={{ marginLeft: -8, minWidth: 0, flexShrink: 1, display: "flex", flexDirection: "column" }}>
        <HoverButton data-period-title aria-label={`${title}, ${t.pickDate}`} onClick={onPickDate} style={{ minHeight: 36, padding: "0 8px", borderRadius: Radius.chip, display: "flex", alignItems: "center", gap: 2, minWidth: 0 }}>
          <span style={{ ...titleStyle, overflow: "hidden", textOverflow: "ellipsis" }}>{title}</span>
          <Icon name="expand_more" size={18} color={TextColor.secondary} />
        </HoverButton>
        {mode === "year" ? null : (
          <div aria-hidden style={{ height: 0, overflow: "hidden", visibility: "hidden", padding: "0 8px" }}>
            {Array.from({ length: 12 }, (_, m) => (
              <div key={m} style={{ ...titleStyle, height: 0 }}>
                {`${formatMonthNom(m, locale)} ${year}`}
                <span style={{ display: "inline-block", width: 20 }} />
              </div>
            ))}
          </div>
        )}
      </div>
      <HoverButton data-schedule-today onClick={onToday} style={{ height: 36, padding: "0 16px", borderRadius: 18, border: `1px solid ${Border.hairline}`, fontSize: 14, fontWeight: 500 }}>
        {t.today}
      </HoverButton>
      <div style={{ display: "flex", gap: 4, alignItems: "center" }}>
        <HoverButton data-schedule-prev aria-label={t.prev[mode]} title={t.prev[mode]} onClick={onPrev} style={{ width: 36, height: 36, borderRadius: 18, display: "flex", alignItems: "center", justifyContent: "center" }}>
          <Icon name="chevron_left" size={16} color={TextColor.secondary} />
        </HoverButton>
        <HoverButton data-schedule-next aria-label={t.next[mode]} title={t.next[mode]} onClick={onNext} style={{ width: 36, height: 36, borderRadius: 18, display: "flex", alignItems: "center", justifyContent: "center" }}>
          <Icon name="chevron_right" size={16} color={TextColor.secondary} />
        </HoverButton>
        {refresh ? <RefreshButton refresh={refresh} size={36} icon={18} /> : null}
      </div>
      <div style={{ flex: 1 }} />
      {weekNumber !== null ? (
        <span data-week-badge style={{ height: 24, padding: "0 10px", borderRadius: 12, border: `1px solid ${Border.hairline}`, fontSize: 12, color: TextColor.secondary, fontVariantNumeric: "tabular-nums", display: "inline-flex", alignItems: "center", boxSizing: "border-box" }}>
          {t.weekNumber(weekNumber)}
        </span>
      ) : null}
      <div data-view-switch>
        <Segmented items={items} value={mode} onChange={(id) => onViewChange(id as ViewMode)} />
      </div>
    </div>
  );
}

function MobileHeader({ locale, dayKey, todayKey, viewValue, viewShort, viewOptions, onViewChange, onToday, onPickDate, inboxCount, onInbox, refresh }: MobileHeaderProps) {
  const t = SCHEDULE_TEXT[locale];
  const [open, setOpen] = useState(false);
  const title = periodTitle(viewValue, dayKey, (m) => formatMonthNom(m, locale), Number(todayKey.slice(0, 4)));
  useTopBarTitle(
    <button
      type="button"
      aria-label={`${title}, ${t.pickDate}`}
      onClick={onPickDate}
      style={{ minHeight: 44, minWidth: 0, border: 0, background: "transparent", display: "flex", alignItems: "center", gap: 2, cursor: "pointer", color: TextColor.primary, padding: 0 }}
    >
      <TopBarTitleText>{title}</TopBarTitleText>
      <Icon name="expand_more" size={18} color={TextColor.secondary} />
    </button>,
    `schedule:${title}`,
  );
  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") setOpen(false);
    };
    const onClick = (e: MouseEvent) => {
      if (!(e.target instanceof Element) || !e.target.closest(`[data-chip-menu="${VIEW_MENU}"]`)) setOpen(false);
    };
    window.addEventListener("keydown", onKey);
    const timer = setTimeout(() => window.addEventListener("click", onClick, true), 0);
    return () => {
      clearTimeout(timer);
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("click", onClick, true);
    };
  }, [open]);
  const current = viewOptions.find((o) => o.id === viewValue)?.label ?? viewShort;
  const badge = inboxCount > BADGE_CAP ? `${BADGE_CAP}+` : String(inboxCount);
  return (
    <div data-schedule-header style={{ minHeight: 44, padding: "0 8px", display: "flex", alignItems: "center", position: "relative", zIndex: open ? 20 : undefined }}>
      <div data-chip-menu={VIEW_MENU} style={{ position: "relative" }}>
        <HoverButton aria-label={joinLabel(t.view, current, locale)} aria-expanded={open} onClick={() => setOpen((o) => !o)} style={{ minHeight: 44, minWidth: 44, padding: "0 8px", borderRadius: Radius.chip, display: "flex", alignItems: "center", gap: 2, fontSize: 15, fontWeight: 600 }}>
          {current}
          <Icon name="expand_more" size={16} color={TextColor.secondary} />
        </HoverButton>
        {open ? (
          <div role="menu" style={{ position: "absolute", top: 44, left: 0, minWidth: 168, padding: 4, background: Surface.elevated, borderRadius: Radius.menu, border: `1px solid ${Border.hover}`, boxShadow: "0 12px 28px rgba(0,0,0,0.2)" }}>
            {viewOptions.map((o) => {
              const selected = o.id === viewValue;
              return (
                <button
                  key={o.id}
                  type="button"
                  role="menuitem"
                  aria-selected={selected}
                  onClick={() => {
                    setOpen(false);
                    if (!selected) onViewChange(o.id);
                  }}
                  style={{ width: "100%", minHeight: 44, border: 0, background: "transparent", display: "flex", alignItems: "center", justifyContent: "space-between", padding: "0 12px", fontSize: 15, fontWeight: selected ? 600 : 400, color: selected ? TextColor.primary : TextColor.secondary, cursor: "pointer" }}
                >
                  {o.label}
                  {selected ? <Icon name="check" size={16} color="currentColor" /> : null}
                </button>
              );
            })}
          </div>
        ) : null}
      </div>
      <div style={{ flex: 1 }} />
      {refresh ? <RefreshButton refresh={refresh} size={44} icon={22} /> : null}
      <HoverButton onClick={onToday} style={{ height: 32, padding: "0 14px", margin: "0 4px", borderRadius: 16, border: `1px solid ${Border.hairline}`, fontSize: 14, fontWeight: 500 }}>
        {t.today}
      </HoverButton>
      <HoverButton aria-label={inboxCount === 0 ? t.inbox : t.inboxCount(inboxCount)} onClick={onInbox} style={{ width: 44, height: 44, borderRadius: 22, display: "flex", alignItems: "center", justifyContent: "center", position: "relative" }}>
        <Icon name="inbox" size={24} color={TextColor.primary} />
        {inboxCount > 0 ? (
          <span style={{ position: "absolute", top: 2, right: 2, minWidth: 16, height: 16, borderRadius: 8, padding: "0 4px", boxSizing: "border-box", background: Functional.danger, color: onDanger(undefined), fontSize: 10, fontWeight: 700, display: "flex", alignItems: "center", justifyContent: "center" }}>{badge}</span>
        ) : null}
      </HoverButton>
    </div>
  );
}
