// One timed item drawn in a day column of the hour grid: its box and lane,
// colours by kind and age, as many title lines as fit, and the resize strip
// of chips that can be dragged. A week of a busy schedule draws about a
// thousand of them, so a chip is plain elements without state of its own;
// only the tour's chip registers itself as a coach target.
import { memo, type CSSProperties, type KeyboardEvent, type Ref } from "react";

import { useCoachTarget } from "@/components/coach";
import { Icon } from "@/components/Icon";
import { formatTime, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { formatXpAmount } from "@/rules/ledger";
import { REST_BLOCK_XP } from "@/rules/rest";
import type { ScheduleItem } from "@/schedule/day-items";
import { chipBox, isDraggable } from "@/schedule/grid";
import { formatDuration } from "@/schedule/time-text";
import { onFill, Surface, TextColor, withAlpha } from "@/theme";
import { columnLayout, thinLane, type Band } from "./chip-layout";

export const NARROW_COLUMN = 64;
export const DURATION_COLUMN = 160;
const TALL_CHIP = 64;
const COMPACT_HEIGHT = 36;
const WEEK_COMPACT_HEIGHT = 60;
export const RESIZE_STRIP = 6;
/** Below this width a busy chip is its fill alone: the 3 px marker would be all of it. */
const BUSY_MARK_MIN_WIDTH = 6;

export type ChipEnv = {
  dayStartHour: number;
  hourHeight: number;
  days: number;
  mobile: boolean;
  timeFormat: TimeFormat;
  locale: Locale;
  tourBlockId: string | null;
  /** The success colour as a hex value, for rest fills and their readable text. */
  success: string;
  onPress: (item: ScheduleItem) => void;
};

export type ChipLook = {
  top: number;
  height: number;
  lane: number;
  lanes: number;
  busy: boolean;
  past: boolean;
  narrow: boolean;
  compact: boolean;
  showDuration: boolean;
  draggable: boolean;
  titleLines: number;
  fill: string;
};

/** The band of the cluster an item belongs to, when its lanes are too thin to draw one by one. */
export function bandOf(item: ScheduleItem, dayItems: readonly ScheduleItem[], columnWidth: number, env: Pick<ChipEnv, "dayStartHour" | "hourHeight">): Band | null {
  const place = columnLayout(dayItems, env.dayStartHour, env.hourHeight).get(item.key);
  if (!place || !thinLane(place.lanes, columnWidth)) return null;
  return place.band;
}

function isCoach(item: ScheduleItem, env: Pick<ChipEnv, "tourBlockId">): boolean {
  return !!env.tourBlockId && item.blockId === env.tourBlockId;
}

/**
 * The items of a column that draw anything: of a cluster whose lanes are too
 * thin to show, only the item that draws its band (and the tour's chip, which
 * is always drawn). The rest would draw nothing, so they get no element at all.
 */
export function chipsToDraw(dayItems: readonly ScheduleItem[], columnWidth: number, env: Pick<ChipEnv, "dayStartHour" | "hourHeight" | "tourBlockId">): readonly ScheduleItem[] {
  // The grid asks on each of its renders; the answer stays while the list and the sizes do.
  const key = `${columnWidth}/${env.dayStartHour}/${env.hourHeight}/${env.tourBlockId ?? ""}`;
  const hit = drawnMemo.get(dayItems);
  if (hit && hit.key === key) return hit.drawn;
  const drawn = drawnOf(dayItems, columnWidth, env);
  drawnMemo.set(dayItems, { key, drawn });
  return drawn;
}

const drawnMemo = new WeakMap<readonly ScheduleItem[], { key: string; drawn: readonly ScheduleItem[] }>();

function drawnOf(dayItems: readonly ScheduleItem[], columnWidth: number, env: Pick<ChipEnv, "dayStartHour" | "hourHeight" | "tourBlockId">): readonly ScheduleItem[] {
  const places = columnLayout(dayItems, env.dayStartHour, env.hourHeight);
  let out: ScheduleItem[] | null = null;
  for (let i = 0; i < dayItems.length; i++) {
    const it = dayItems[i];
    const p = places.get(it.key);
    const hidden = !!p && !!p.band && p.band.first !== it.key && thinLane(p.lanes, columnWidth) && !isCoach(it, env);
    if (hidden && !out) out = dayItems.slice(0, i);
    else if (!hidden && out) out.push(it);
  }
  return out ?? dayItems;
}

/** A chip with no room for its content (nor the tour's): it shows only its colour, and may be drawn after the others. */
export function chipCanWait(item: ScheduleItem, dayItems: readonly ScheduleItem[], columnWidth: number, env: Omit<ChipEnv, "onPress" | "timeFormat" | "locale">): boolean {
  return !isCoach(item, env) && !contentFits(chipLook(item, dayItems, columnWidth, 0, env), columnWidth);
}

/** Everything about a chip that does not need a DOM. */
export function chipLook(
  item: ScheduleItem,
  dayItems: readonly ScheduleItem[],
  columnWidth: number,
  now: number,
  env: Omit<ChipEnv, "onPress" | "timeFormat" | "locale" | "tourBlockId">,
): ChipLook {
  const place = columnLayout(dayItems, env.dayStartHour, env.hourHeight).get(item.key);
  const { top, height } = place ?? chipBox(item, env.dayStartHour, env.hourHeight);
  const lane = place ?? { lane: 0, lanes: 1 };
  const busy = item.kind === "free";
  const narrow = columnWidth < NARROW_COLUMN;
  const compact = narrow || lane.lanes > 1 || height < COMPACT_HEIGHT || (env.days >= 7 && !env.mobile && height < WEEK_COMPACT_HEIGHT);
  const h = height - 6;
  const titleLines = Math.max(1, narrow ? Math.floor(h / 13) : compact ? Math.floor(h / 16) : Math.floor((h - 14) / 16));
  return {
    top,
    height,
    lane: lane.lane,
    lanes: lane.lanes,
    busy,
    past: (place ? place.endMs : Date.parse(item.endIso)) <= now,
    narrow,
    compact,
    showDuration: !compact && columnWidth >= DURATION_COLUMN,
    draggable: !env.mobile && isDraggable(item),
    titleLines,
    fill: item.kind === "rest" ? env.success : item.color,
  };
}

/** The hairline on the left of each day column: the column's width includes it, its inside does not. */
const COLUMN_RULE = 1;

/** Left edge and width of the chip's slot inside its column, in pixels. */
function slotOf(look: ChipLook, columnWidth: number): { left: number; width: number } {
  const inside = columnWidth - COLUMN_RULE;
  if (look.lanes > 1) {
    const padL = look.lane === 0 ? 3 : 1;
    const padR = look.lane === look.lanes - 1 ? 4 : 1;
    const lane = inside / look.lanes;
    return { left: look.lane * lane + padL, width: lane - padL - padR };
  }
  const padL = look.narrow ? 1 : 3;
  const padR = look.narrow ? 1 : 4;
  return { left: padL, width: inside - padL - padR };
}

/**
 * Whether the chip's content box has any width: a chip in one of many lanes
 * can be narrower than its own side padding, and then nothing of its content
 * would show.
 */
export function contentFits(look: ChipLook, columnWidth: number): boolean {
  const padding = look.narrow ? 6 : look.compact ? 10 : 12;
  return slotOf(look, columnWidth).width - padding > 0;
}

// What every chip shares sits in one style sheet: setting the same dozen
// properties on a thousand elements one by one costs more than drawing them.
// A busy block's marker is a left border that takes the place of 3 px of
// padding: an inset shadow in a rounded box looks the same but doubles the
// time the engine takes to paint a full week.
const CHIP_CSS = `
.mv-chip, .mv-chip-thin { pointer-events: auto; }
.mv-chip { position: absolute; box-sizing: border-box; border-radius: 6px; display: flex; flex-direction: column; overflow: hidden; cursor: pointer; outline-offset: 1px; user-select: none; -webkit-user-select: none; padding: 3px 6px; justify-content: center; }
.mv-chip:active { opacity: 0.85; }
.mv-chip-tall { padding: 5px 6px 3px; justify-content: flex-start; }
.mv-chip-compact { padding: 3px 4px 3px 6px; justify-content: flex-start; }
.mv-chip-narrow { padding: 3px 2px 3px 4px; justify-content: flex-start; }
.mv-chip.mv-chip-busy { border-left: 3px solid ${Surface.hover}; padding-left: 3px; }
.mv-chip-narrow.mv-chip-busy { padding-left: 1px; }
.mv-chip-row { display: flex; align-items: flex-start; gap: 4px; min-width: 0; }
.mv-chip.mv-chip-flat { flex-direction: row; align-items: flex-start; gap: 4px; }
.mv-chip-title { flex: 1; min-width: 0; font-weight: 600; font-size: 12px; line-height: 16px; display: -webkit-box; -webkit-box-orient: vertical; overflow: hidden; overflow-wrap: anywhere; }
.mv-chip-narrow .mv-chip-title { font-size: 11px; line-height: 13px; }
.mv-chip-at { font-weight: 400; }
.mv-chip-duration { font-size: 11px; line-height: 16px; flex-shrink: 0; font-variant-numeric: tabular-nums; }
.mv-chip-meta { display: flex; align-items: center; gap: 4px; font-size: 11px; line-height: 14px; white-space: nowrap; overflow: hidden; font-variant-numeric: tabular-nums; }
.mv-chip-xp { font-weight: 600; }
.mv-chip-resize { position: absolute; left: 0; right: 0; bottom: 0; height: ${RESIZE_STRIP}px; cursor: ns-resize; }
`;

let chipCssAdded = false;

function addChipCss(): void {
  if (chipCssAdded || typeof document === "undefined") return;
  chipCssAdded = true;
  const el = document.createElement("style");
  el.dataset.chipStyles = "";
  el.textContent = CHIP_CSS;
  document.head.appendChild(el);
}

export type BlockChipProps = {
  item: ScheduleItem;
  dayItems: readonly ScheduleItem[];
  columnWidth: number;
  now: number;
  env: ChipEnv;
  /** Out of the grid's view: the chip's box and colour only, filled in once it scrolls near. */
  far?: boolean;
};

export const BlockChip = memo(function BlockChip(props: BlockChipProps) {
  return isCoach(props.item, props.env) ? <CoachChip {...props} /> : chipElement(props, undefined);
});

function CoachChip(props: BlockChipProps) {
  // The chip itself is the tour's target: a wrapper without a box of its own measures as nothing.
  const ref = useCoachTarget<HTMLDivElement>("schedule.block");
  return chipElement({ ...props, far: false }, ref);
}

function chipElement({ item, dayItems, columnWidth, now, env, far }: BlockChipProps, ref: Ref<HTMLDivElement> | undefined) {
  addChipCss();
  const look = chipLook(item, dayItems, columnWidth, now, env);
  const { busy, past, narrow, compact, fill } = look;
  const background = busy ? Surface.active : past ? withAlpha(fill, 0.35) : fill;
  // Hundreds of overlapping items leave lanes too thin to show anything: the
  // whole cluster is one band, drawn by its first item, and a press on it
  // finds the item under the pointer by lane (the grid's hit test).
  if (thinLane(look.lanes, columnWidth) && !ref) {
    const band = bandOf(item, dayItems, columnWidth, env);
    if (band && band.first !== item.key) return null;
    if (band)
      return (
        <div
          data-item-band={band.id}
          className="mv-chip-thin"
          style={{ position: "absolute", top: band.top, height: band.height, left: 3, right: 4, background, borderRadius: 2 }}
        />
      );
    return (
      <div
        data-item-key={item.key}
        className="mv-chip-thin"
        style={{ position: "absolute", top: look.top, height: look.height, ...slotOf(look, columnWidth), background, borderRadius: 2 }}
      />
    );
  }
  const start = formatTime(item.startIso, env.timeFormat);
  const end = formatTime(item.endIso, env.timeFormat);
  const slot = slotOf(look, columnWidth);
  const a11y = `${item.title}, ${start}-${end}`;
  const onClick = () => env.onPress(item);
  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    if ((e.key === "Enter" || e.key === " ") && !e.altKey) {
      e.preventDefault();
      env.onPress(item);
    }
  };
  // A chip far from the view is an empty box of its size (focusable, named by
  // its label) until a scroll brings it near; one with no room inside its
  // padding is its coloured box. A busy week has hundreds of these, so they
  // carry no child elements beyond the resize strip.
  if (far || !contentFits(look, columnWidth)) {
    return (
      <div
        ref={ref}
        role="button"
        tabIndex={0}
        className={busy && !far && slot.width > BUSY_MARK_MIN_WIDTH ? "mv-chip mv-chip-busy" : "mv-chip"}
        data-item-key={item.key}
        data-chip-bare={far ? "far" : ""}
        aria-label={a11y}
        onClick={onClick}
        onKeyDown={onKeyDown}
        style={{ top: look.top, height: look.height, left: slot.left, width: slot.width, background: far ? undefined : background }}
      >
        {look.draggable && !far ? <div data-drag-resize="1" className="mv-chip-resize" /> : null}
      </div>
    );
  }
  const main = busy || past ? TextColor.primary : onFill(fill);
  // A compact chip is its title row alone, so the chip itself is that row:
  // one element less on each of the hundreds of chips in a week.
  const kind = narrow ? "mv-chip mv-chip-narrow mv-chip-flat" : compact ? "mv-chip mv-chip-compact mv-chip-flat" : look.height >= TALL_CHIP ? "mv-chip mv-chip-tall" : "mv-chip";
  return (
    <div
      ref={ref}
      role="button"
      tabIndex={0}
      className={busy ? `${kind} mv-chip-busy` : kind}
      data-item-key={item.key}
      data-chip-kind={item.kind}
      aria-label={a11y}
      onClick={onClick}
      onKeyDown={onKeyDown}
      style={{ top: look.top, height: look.height, left: slot.left, width: slot.width, background, color: main }}
    >
      {chipContent(item, look, env, main, start, end)}
      {look.draggable ? <div data-drag-resize="1" className="mv-chip-resize" /> : null}
    </div>
  );
}

function chipContent(item: ScheduleItem, look: ChipLook, env: ChipEnv, main: string, start: string, end: string) {
  const { narrow, compact } = look;
  // Full strength, past chips included: the time and meta lines are small, and
  // 85 % white on the rest colour, or the secondary grey on a past chip's faded
  // fill in the dark theme, falls under 4.5:1.
  const secondary = main;
  const row = (
    <>
      {(item.kind === "habit" || item.recurring) && !narrow ? <Icon name="repeat" size={12} color={main} style={ICON_STYLE} /> : null}
      <div className="mv-chip-title" style={{ WebkitLineClamp: look.titleLines }}>
        {item.title}
        {compact && !narrow ? <span className="mv-chip-at">{`, ${start}`}</span> : null}
      </div>
      {look.showDuration ? (
        <span className="mv-chip-duration" style={{ color: secondary }}>
          {formatDuration(Math.round((Date.parse(item.endIso) - Date.parse(item.startIso)) / 60_000), env.locale)}
        </span>
      ) : null}
    </>
  );
  if (compact) return row;
  return (
    <>
      <div className="mv-chip-row">{row}</div>
      <div className="mv-chip-meta" style={{ color: secondary }}>
        {item.fromGoogle ? <Icon name="cloud" size={11} color={secondary} /> : null}
        <span>{`${start}-${end}`}</span>
        {item.kind === "rest" ? (
          <span className="mv-chip-xp" style={{ color: main }}>
            {formatXpAmount(REST_BLOCK_XP)}
          </span>
        ) : null}
      </div>
    </>
  );
}

const ICON_STYLE: CSSProperties = { marginTop: 2, flexShrink: 0 };
