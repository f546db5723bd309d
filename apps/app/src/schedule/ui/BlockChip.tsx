// One timed item drawn in a day column of the hour grid: its box and lane,
// colours by kind and age, as many title lines as fit, and the resize strip
// of chips that can be dragged.
import { memo, useState, type CSSProperties } from "react";

import { useCoachTarget } from "@/components/coach";
import { Icon } from "@/components/Icon";
import { formatTime, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { formatXpAmount } from "@/rules/ledger";
import { REST_BLOCK_XP } from "@/rules/rest";
import type { ScheduleItem } from "@/schedule/day-items";
import { assignLanes, chipBox, isDraggable, type Lane } from "@/schedule/grid";
import { formatDuration } from "@/schedule/time-text";
import { onFill, Surface, TextColor, withAlpha } from "@/theme";

export const NARROW_COLUMN = 64;
export const DURATION_COLUMN = 160;
const TALL_CHIP = 64;
const COMPACT_HEIGHT = 36;
const WEEK_COMPACT_HEIGHT = 60;
export const RESIZE_STRIP = 6;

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

// Every chip of a column needs the lanes of the whole column; they are worked
// out once per list of items (the screen keeps one list per day and render).
type ColumnLanes = { key: string; lanes: Map<string, Lane>; bands: Map<string, Band> };
const laneCache = new WeakMap<readonly ScheduleItem[], ColumnLanes>();

/**
 * One overlap cluster whose lanes are too thin to draw a chip in each: the
 * box around all of it, drawn once, by the first of its items in the list.
 */
export type Band = { id: string; top: number; height: number; first: string };

function columnLanes(dayItems: readonly ScheduleItem[], dayStartHour: number, hourHeight: number): ColumnLanes {
  const key = `${dayStartHour}/${hourHeight}`;
  const hit = laneCache.get(dayItems);
  if (hit && hit.key === key) return hit;
  const spans = dayItems.map((it) => {
    const b = chipBox(it, dayStartHour, hourHeight);
    return { key: it.key, start: b.top, end: b.top + b.height };
  });
  const lanes = assignLanes(spans);
  // Clusters as the lanes see them: a sweep by start, a span starting at or
  // after every earlier end opens the next one.
  const bands = new Map<string, Band>();
  const sorted = spans.slice().sort((a, b) => a.start - b.start || b.end - a.end);
  const order = new Map(dayItems.map((it, i) => [it.key, i]));
  let members: string[] = [];
  let top = 0;
  let bottom = -Infinity;
  const close = () => {
    if (members.length > 1) {
      const first = members.reduce((a, b) => (order.get(a)! <= order.get(b)! ? a : b));
      const band = { id: `${first}~`, top, height: bottom - top, first };
      for (const m of members) bands.set(m, band);
    }
    members = [];
  };
  for (const sp of sorted) {
    if (members.length > 0 && sp.start >= bottom) close();
    if (members.length === 0) {
      top = sp.start;
      bottom = sp.end;
    } else bottom = Math.max(bottom, sp.end);
    members.push(sp.key);
  }
  close();
  const out = { key, lanes, bands };
  laneCache.set(dayItems, out);
  return out;
}

function lanesOf(dayItems: readonly ScheduleItem[], dayStartHour: number, hourHeight: number): Map<string, Lane> {
  return columnLanes(dayItems, dayStartHour, hourHeight).lanes;
}

/** Whether a chip's lane is too thin to show anything of it. */
export function thinLane(lanes: number, columnWidth: number): boolean {
  return lanes > columnWidth / 2;
}

/** The band of the cluster an item belongs to, when its lanes are too thin to draw one by one. */
export function bandOf(item: ScheduleItem, dayItems: readonly ScheduleItem[], columnWidth: number, env: Pick<ChipEnv, "dayStartHour" | "hourHeight">): Band | null {
  const c = columnLanes(dayItems, env.dayStartHour, env.hourHeight);
  const lane = c.lanes.get(item.key);
  if (!lane || !thinLane(lane.lanes, columnWidth)) return null;
  return c.bands.get(item.key) ?? null;
}

/** Everything about a chip that does not need a DOM. */
export function chipLook(item: ScheduleItem, dayItems: readonly ScheduleItem[], columnWidth: number, now: number, env: Omit<ChipEnv, "onPress" | "timeFormat" | "locale" | "tourBlockId">): ChipLook {
  const { top, height } = chipBox(item, env.dayStartHour, env.hourHeight);
  const lane = lanesOf(dayItems, env.dayStartHour, env.hourHeight).get(item.key) ?? { lane: 0, lanes: 1 };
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
    past: Date.parse(item.endIso) <= now,
    narrow,
    compact,
    showDuration: !compact && columnWidth >= DURATION_COLUMN,
    draggable: !env.mobile && isDraggable(item),
    titleLines,
    fill: item.kind === "rest" ? env.success : item.color,
  };
}

function slotStyle(look: ChipLook): CSSProperties {
  if (look.lanes > 1) {
    const padL = look.lane === 0 ? 3 : 1;
    const padR = look.lane === look.lanes - 1 ? 4 : 1;
    return {
      left: `calc(${(look.lane / look.lanes) * 100}% + ${padL}px)`,
      width: `calc(${100 / look.lanes}% - ${padL + padR}px)`,
    };
  }
  const padL = look.narrow ? 1 : 3;
  const padR = look.narrow ? 1 : 4;
  return { left: padL, right: padR };
}

// What every chip shares sits in one style sheet: a week of a busy schedule
// draws about a thousand chips, and setting the same dozen properties on
// each of their elements one by one costs more than drawing them.
const CHIP_CSS = `
.mv-chip { position: absolute; box-sizing: border-box; border-radius: 6px; display: flex; flex-direction: column; overflow: hidden; cursor: pointer; outline-offset: 1px; user-select: none; -webkit-user-select: none; }
.mv-chip-row { display: flex; align-items: flex-start; gap: 4px; min-width: 0; }
.mv-chip-title { flex: 1; min-width: 0; font-weight: 600; display: -webkit-box; -webkit-box-orient: vertical; overflow: hidden; overflow-wrap: anywhere; }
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

export const BlockChip = memo(function BlockChip({ item, dayItems, columnWidth, now, env }: { item: ScheduleItem; dayItems: readonly ScheduleItem[]; columnWidth: number; now: number; env: ChipEnv }) {
  const [pressed, setPressed] = useState(false);
  const coach = !!env.tourBlockId && item.blockId === env.tourBlockId;
  // The chip itself is the tour's target: a wrapper without a box of its own measures as nothing.
  const coachRef = useCoachTarget<HTMLDivElement>(coach ? "schedule.block" : null);
  addChipCss();
  const look = chipLook(item, dayItems, columnWidth, now, env);
  const { busy, past, narrow, compact, fill } = look;
  const background = busy ? Surface.active : past ? withAlpha(fill, 0.35) : fill;
  // Hundreds of overlapping items leave lanes too thin to show anything: the
  // whole cluster is one band, drawn by its first item, and a press on it
  // finds the item under the pointer by lane (the grid's hit test).
  if (thinLane(look.lanes, columnWidth) && !coach) {
    const band = bandOf(item, dayItems, columnWidth, env);
    if (band && band.first !== item.key) return null;
    if (band) return <div data-item-band={band.id} style={{ position: "absolute", top: band.top, height: band.height, left: 3, right: 4, background, borderRadius: 2 }} />;
    return <div data-item-key={item.key} style={{ position: "absolute", top: look.top, height: look.height, ...slotStyle(look), background, borderRadius: 2 }} />;
  }
  const main = busy || past ? TextColor.primary : onFill(fill);
  const secondary = past ? TextColor.secondary : withAlpha(main, 0.85);
  const start = formatTime(item.startIso, env.timeFormat);
  const end = formatTime(item.endIso, env.timeFormat);
  const minutes = Math.round((Date.parse(item.endIso) - Date.parse(item.startIso)) / 60_000);
  const align = look.height >= TALL_CHIP ? "flex-start" : compact ? "flex-start" : "center";
  const padding = narrow ? "3px 2px 3px 4px" : compact ? "3px 4px 3px 6px" : look.height >= TALL_CHIP ? "5px 6px 3px" : "3px 6px";
  const title = narrow ? 11 : 12;
  const lineHeight = narrow ? 13 : 16;
  const chip = (
    <div
      ref={coachRef}
      role="button"
      tabIndex={0}
      className="mv-chip"
      data-item-key={item.key}
      data-chip-kind={item.kind}
      aria-label={`${item.title}, ${start}-${end}`}
      onClick={() => env.onPress(item)}
      onKeyDown={(e) => {
        if ((e.key === "Enter" || e.key === " ") && !e.altKey) {
          e.preventDefault();
          env.onPress(item);
        }
      }}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      style={{
        top: look.top,
        height: look.height,
        ...slotStyle(look),
        padding,
        background,
        color: main,
        opacity: pressed ? 0.85 : undefined,
        justifyContent: align,
        boxShadow: busy ? `inset 3px 0 0 ${Surface.hover}` : undefined,
      }}
    >
      <div className="mv-chip-row">
        {(item.kind === "habit" || item.recurring) && !narrow ? <Icon name="repeat" size={12} color={main} style={{ marginTop: 2, flexShrink: 0 }} /> : null}
        <div className="mv-chip-title" style={{ fontSize: title, lineHeight: `${lineHeight}px`, WebkitLineClamp: look.titleLines }}>
          {item.title}
          {compact && !narrow ? <span className="mv-chip-at">{`, ${start}`}</span> : null}
        </div>
        {look.showDuration ? (
          <span className="mv-chip-duration" style={{ color: secondary }}>
            {formatDuration(minutes, env.locale)}
          </span>
        ) : null}
      </div>
      {!compact ? (
        <div className="mv-chip-meta" style={{ color: secondary }}>
          {item.fromGoogle ? <Icon name="cloud" size={11} color={secondary} /> : null}
          <span>{`${start}-${end}`}</span>
          {item.kind === "rest" ? (
            <span className="mv-chip-xp" style={{ color: main }}>
              {formatXpAmount(REST_BLOCK_XP)}
            </span>
          ) : null}
        </div>
      ) : null}
      {look.draggable ? <div data-drag-resize="1" className="mv-chip-resize" /> : null}
    </div>
  );
  return chip;
});

