// The dialog that puts something on the schedule from a slot or a dragged
// range: a busy, rest or habit block, or an unscheduled task at that time.
import { useState, type ReactNode } from "react";

import { CoachView } from "@/components/coach";
import { Segmented } from "@/components/controls";
import { Dialog } from "@/components/Dialog";
import { FieldLabel } from "@/components/fields";
import { Icon } from "@/components/Icon";
import type { Locale } from "@/lib/languages";
import { formatDayKeyShort } from "@/lib/texts";
import { formatXpAmount } from "@/rules/ledger";
import { TITLE_MAX } from "@/rules/limits";
import { REST_BLOCK_XP } from "@/rules/rest";
import type { Block, BlockType, Calendar, Habit, LifeSphere, Task } from "@/types/records";
import { Border, Functional, Radius, Sphere, Surface, TextColor, Typography } from "@/theme";
import { canAdd, repeatOptions, restOverlap, type BlockDraft } from "./block-draft";
import { BLOCK_DIALOG_TEXT } from "./block-texts";
import { TimeField } from "./TimeField";

type Dropdown = "task" | "habit" | "calendar" | "repeat" | null;

export type NewBlockDialogProps = {
  draft: BlockDraft;
  onChange: (draft: BlockDraft) => void;
  onAdd: () => void;
  onClose: () => void;
  locale: Locale;
  dayStartHour: number;
  todayKey: string;
  unscheduled: readonly Task[];
  habits: readonly Habit[];
  calendars: readonly Calendar[];
  spheres: readonly LifeSphere[];
  blocks: readonly Block[];
  accent: { primary: string; onPrimary: string };
};

const sphereColour = (spheres: readonly LifeSphere[], id: string | null | undefined) => {
  const s = spheres.find((x) => x.id === id);
  return (s && (Sphere as Record<string, string>)[s.colorKey]) ?? TextColor.secondary;
};

export function NewBlockDialog({ draft, onChange, onAdd, onClose, locale, dayStartHour, todayKey, unscheduled, habits, calendars, spheres, blocks, accent }: NewBlockDialogProps) {
  const t = BLOCK_DIALOG_TEXT[locale];
  const [open, setOpen] = useState<Dropdown>(null);
  const set = (patch: Partial<BlockDraft>) => onChange({ ...draft, ...patch });
  const toggle = (d: Dropdown) => setOpen((o) => (o === d ? null : d));
  const overlap = restOverlap(draft, blocks, dayStartHour);
  const ok = canAdd(draft, dayStartHour);
  const repeats = repeatOptions(draft, dayStartHour, todayKey, locale, t);
  const task = unscheduled.find((x) => x.id === draft.taskId);
  const habit = habits.find((x) => x.id === draft.habitId);
  const calendar = calendars.find((c) => c.id === draft.calendarId);
  const restSphere = spheres.find((s) => s.colorKey === "rest");
  const changeType = (type: BlockType) => {
    setOpen(null);
    const patch: Partial<BlockDraft> = { type };
    if (type === "task" && !draft.taskId) patch.taskId = unscheduled[0]?.id ?? null;
    if (type === "habit" && !draft.habitId) patch.habitId = habits[0]?.id ?? null;
    set(patch);
  };
  return (
    <Dialog visible sheet onDismiss={onClose} maxWidth={440} label={t.newBlock}>
      <div data-new-block style={{ padding: 20, display: "flex", flexDirection: "column", gap: 14 }}>
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{`${t.newBlock}, ${formatDayKeyShort(draft.slotDayKey, locale)}`}</div>
        <CoachView target="blockForm.type">
          <Segmented
            items={(["task", "habit", "rest", "free"] as const).map((id) => ({ id, label: t.types[id] }))}
            value={draft.type}
            onChange={(id) => changeType(id as BlockType)}
          />
        </CoachView>
        {draft.type === "task" ? (
          <Select first label={t.types.task} required value={task?.title} placeholder={t.choose} open={open === "task"} onToggle={() => toggle("task")}>
            {unscheduled.length === 0 ? (
              <Empty text={t.noTasks} />
            ) : (
              unscheduled.map((x) => (
                <Row key={x.id} label={`${x.title} · ${formatXpAmount(x.xp)}`} chosen={x.id === draft.taskId} onPress={() => (set({ taskId: x.id }), setOpen(null))} />
              ))
            )}
          </Select>
        ) : null}
        {draft.type === "habit" ? (
          <Select first label={t.types.habit} required value={habit?.title} placeholder={t.choose} open={open === "habit"} onToggle={() => toggle("habit")}>
            {habits.length === 0 ? (
              <Empty text={t.noHabits} />
            ) : (
              habits.map((h) => (
                <Row key={h.id} label={h.title} dot={sphereColour(spheres, h.sphereId)} chosen={h.id === draft.habitId} onPress={() => (set({ habitId: h.id }), setOpen(null))} />
              ))
            )}
          </Select>
        ) : null}
        {draft.type === "rest" || draft.type === "free" ? (
          <label style={{ display: "flex", flexDirection: "column", gap: 6 }}>
            <FieldLabel label={t.name} optional />
            <input
              autoFocus
              data-autofocus=""
              data-block-name
              maxLength={TITLE_MAX}
              value={draft.title}
              placeholder={draft.type === "rest" ? t.restPlaceholder : t.busyPlaceholder}
              onChange={(e) => set({ title: e.target.value })}
              style={boxStyle}
            />
          </label>
        ) : null}
        {calendars.length > 0 && !(draft.type === "task" && draft.taskId) ? (
          <Select label={t.calendar} value={calendar?.name} placeholder={t.noCalendar} open={open === "calendar"} onToggle={() => toggle("calendar")}>
            <Row label={t.noCalendar} chosen={!draft.calendarId} onPress={() => (set({ calendarId: null }), setOpen(null))} />
            {calendars.map((c) => (
              <Row
                key={c.id}
                label={c.name}
                dot={(Sphere as Record<string, string>)[c.colorKey] ?? TextColor.secondary}
                chosen={c.id === draft.calendarId}
                onPress={() => (set({ calendarId: c.id }), setOpen(null))}
              />
            ))}
          </Select>
        ) : null}
        {draft.type === "free" ? (
          <Select label={t.repeat} value={repeats.find((r) => r.kind === draft.repeat)?.label} placeholder={t.none} open={open === "repeat"} onToggle={() => toggle("repeat")}>
            {repeats.map((r) => (
              <Row key={r.kind ?? "none"} label={r.label} chosen={r.kind === draft.repeat} onPress={() => (set({ repeat: r.kind }), setOpen(null))} />
            ))}
          </Select>
        ) : null}
        <CoachView target="blockForm.time" style={{ display: "flex", gap: 16 }}>
          <TimeField label={t.start} required value={draft.from} onChange={(from) => set({ from })} placeholder={t.hhmm} />
          <TimeField label={t.end} required value={draft.to} onChange={(to) => set({ to })} placeholder={t.hhmm} />
        </CoachView>
        {draft.type === "rest" ? <div style={{ fontSize: 13, color: Functional.success }}>{t.restCaption(formatXpAmount(REST_BLOCK_XP), restSphere?.name ?? null)}</div> : null}
        {overlap ? (
          <div data-rest-overlap style={{ fontSize: 13, color: Functional.danger }}>
            {t.overlapsRest}
          </div>
        ) : null}
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8, marginTop: 4 }}>
          <button type="button" onClick={onClose} style={{ ...buttonStyle, background: Surface.card, color: TextColor.primary }}>
            {t.cancel}
          </button>
          <CoachView target="blockForm.save">
            <button
              type="button"
              data-block-add
              disabled={!ok}
              onClick={() => ok && onAdd()}
              style={{ ...buttonStyle, background: accent.primary, color: accent.onPrimary, opacity: ok ? 1 : 0.5, cursor: ok ? "pointer" : "default" }}
            >
              {overlap ? t.addAnyway : t.add}
            </button>
          </CoachView>
        </div>
      </div>
    </Dialog>
  );
}

const boxStyle = {
  height: 40,
  boxSizing: "border-box",
  borderRadius: 10,
  border: `1px solid ${Border.hairline}`,
  background: Surface.card,
  color: TextColor.primary,
  fontSize: 15,
  padding: "0 12px",
  outline: "none",
  width: "100%",
} as const;
const buttonStyle = { height: 44, borderRadius: 10, padding: "0 18px", border: 0, fontSize: 15, fontWeight: 600, cursor: "pointer" } as const;

export function Select({
  label,
  required,
  value,
  placeholder,
  open,
  onToggle,
  first,
  children,
}: {
  label: string;
  required?: boolean;
  value?: string;
  placeholder: string;
  open: boolean;
  onToggle: () => void;
  /** The dialog's first field, which takes the focus when it opens. */
  first?: boolean;
  children: ReactNode;
}) {
  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 6, position: "relative" }}>
      <FieldLabel label={label} required={required} />
      <button
        type="button"
        data-autofocus={first ? "" : undefined}
        aria-expanded={open}
        aria-label={`${label}: ${value ?? placeholder}`}
        onClick={onToggle}
        style={{ ...boxStyle, display: "flex", alignItems: "center", justifyContent: "space-between", cursor: "pointer", textAlign: "left" }}
      >
        <span style={{ color: value ? TextColor.primary : TextColor.muted, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{value ?? placeholder}</span>
        <Icon name="expand_more" size={18} color={TextColor.secondary} />
      </button>
      {open ? (
        <div
          role="listbox"
          style={{
            position: "absolute",
            top: "100%",
            left: 0,
            right: 0,
            marginTop: 4,
            maxHeight: 240,
            overflowY: "auto",
            zIndex: 5,
            background: Surface.elevated,
            border: `1px solid ${Border.hover}`,
            borderRadius: Radius.menu,
            padding: 4,
            boxShadow: "0 12px 28px rgba(0,0,0,0.18)",
          }}
        >
          {children}
        </div>
      ) : null}
    </div>
  );
}

export function Row({ label, chosen, dot, onPress }: { label: string; chosen: boolean; dot?: string; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      role="option"
      aria-selected={chosen}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        width: "100%",
        height: 32,
        border: 0,
        borderRadius: 8,
        background: hover ? Surface.hover : "transparent",
        display: "flex",
        alignItems: "center",
        gap: 8,
        padding: "0 8px",
        cursor: "pointer",
        color: chosen ? TextColor.primary : TextColor.secondary,
        fontWeight: chosen ? 600 : 400,
        fontSize: 14,
        textAlign: "left",
      }}
    >
      {dot ? <span style={{ width: 8, height: 8, borderRadius: 4, background: dot, flexShrink: 0 }} /> : null}
      <span style={{ whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{label}</span>
    </button>
  );
}

function Empty({ text }: { text: string }) {
  return <div style={{ padding: "8px", fontSize: 14, color: TextColor.muted }}>{text}</div>;
}
