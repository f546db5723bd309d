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
const laneCache = new WeakMap<readonly ScheduleItem[], { key: string; lanes: Map<string, Lane> }>();

function lanesOf(dayItems: readonly ScheduleItem[], dayStartHour: number, hourHeight: number): Map<string, Lane> {
  const key = `${dayStartHour}/${hourHeight}`;
  const hit = laneCache.get(dayItems);
  if (hit && hit.key === key) return hit.lanes;
  const lanes = assignLanes(
    dayItems.map((it) => {
      const b = chipBox(it, dayStartHour, hourHeight);
      return { key: it.key, start: b.top, end: b.top + b.height };
    }),
  );
  laneCache.set(dayItems, { key, lanes });
  return lanes;
}

/** Everything about a chip that does not need a DOM. */
export function chipLook(
  item: ScheduleItem,
  dayItems: readonly ScheduleItem[],
  columnWidth: number,
  now: number,
  env: Omit<ChipEnv, "onPress" | "timeFormat" | "locale" | "tourBlockId">,
): ChipLook {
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

const clampLines = (lines: number): CSSProperties => ({
  display: "-webkit-box",
  WebkitBoxOrient: "vertical",
  WebkitLineClamp: lines,
  overflow: "hidden",
  overflowWrap: "anywhere",
});

export const BlockChip = memo(function BlockChip({
  item,
  dayItems,
  columnWidth,
  now,
  env,
}: {
  item: ScheduleItem;
  dayItems: readonly ScheduleItem[];
  columnWidth: number;
  now: number;
  env: ChipEnv;
}) {
  const [pressed, setPressed] = useState(false);
  const coach = !!env.tourBlockId && item.blockId === env.tourBlockId;
  // The chip itself is the tour's target: a wrapper without a box of its own measures as nothing.
  const coachRef = useCoachTarget<HTMLDivElement>(coach ? "schedule.block" : null);
  const look = chipLook(item, dayItems, columnWidth, now, env);
  const { busy, past, narrow, compact, fill } = look;
  const background = busy ? Surface.active : past ? withAlpha(fill, 0.35) : fill;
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
        position: "absolute",
        top: look.top,
        height: look.height,
        ...slotStyle(look),
        boxSizing: "border-box",
        borderRadius: 6,
        padding,
        background,
        color: main,
        opacity: pressed ? 0.85 : 1,
        display: "flex",
        flexDirection: "column",
        justifyContent: align,
        overflow: "hidden",
        cursor: "pointer",
        outlineOffset: 1,
        boxShadow: busy ? `inset 3px 0 0 ${Surface.hover}` : undefined,
        userSelect: "none",
      }}
    >
      <div style={{ display: "flex", alignItems: "flex-start", gap: 4, minWidth: 0 }}>
        {(item.kind === "habit" || item.recurring) && !narrow ? <Icon name="repeat" size={12} color={main} style={{ marginTop: 2, flexShrink: 0 }} /> : null}
        <div style={{ flex: 1, minWidth: 0, fontSize: title, lineHeight: `${lineHeight}px`, fontWeight: 600, ...clampLines(look.titleLines) }}>
          {item.title}
          {compact && !narrow ? <span style={{ fontWeight: 400 }}>{`, ${start}`}</span> : null}
        </div>
        {look.showDuration ? (
          <span style={{ fontSize: 11, lineHeight: "16px", color: secondary, flexShrink: 0, fontVariantNumeric: "tabular-nums" }}>{formatDuration(minutes, env.locale)}</span>
        ) : null}
      </div>
      {!compact ? (
        <div
          style={{
            display: "flex",
            alignItems: "center",
            gap: 4,
            fontSize: 11,
            lineHeight: "14px",
            color: secondary,
            whiteSpace: "nowrap",
            overflow: "hidden",
            fontVariantNumeric: "tabular-nums",
          }}
        >
          {item.fromGoogle ? <Icon name="cloud" size={11} color={secondary} /> : null}
          <span>{`${start}-${end}`}</span>
          {item.kind === "rest" ? <span style={{ color: main, fontWeight: 600 }}>{formatXpAmount(REST_BLOCK_XP)}</span> : null}
        </div>
      ) : null}
      {look.draggable ? <div data-drag-resize="1" style={{ position: "absolute", left: 0, right: 0, bottom: 0, height: RESIZE_STRIP, cursor: "ns-resize" }} /> : null}
    </div>
  );
  // Hundreds of overlapping items leave lanes too thin to show anything;
  // their chips keep only what hit-testing and dragging need.
  if (look.lanes > columnWidth / 2 && !coach) {
    return <div data-item-key={item.key} style={{ position: "absolute", top: look.top, height: look.height, ...slotStyle(look), background, borderRadius: 2 }} />;
  }
  return chip;
});
