// The dialog of an item already on the schedule, and the question of which
// occurrences of a series a save or delete applies to.
import { useState } from "react";

import { CoachView } from "@/components/coach";
import { Dialog } from "@/components/Dialog";
import { FieldLabel } from "@/components/fields";
import { formatTime, type TimeFormat } from "@/lib/day";
import type { Locale } from "@/lib/languages";
import { formatDayKeyShort } from "@/lib/texts";
import { TITLE_MAX } from "@/rules/limits";
import type { OccurrenceScope } from "@/schedule/series";
import type { Block, Calendar } from "@/types/records";
import { Functional, Sphere, Surface, TextColor, Typography } from "@/theme";
import { withAlpha } from "@/theme/palettes";
import { editFlags, fixedTimeLine, type BlockEdit, type ScopeChoice } from "./block-edit";
import { BLOCK_DIALOG_TEXT } from "./block-texts";
import { EDIT_TEXT } from "./dialog-texts";
import { form } from "./form";
import { Row, Select } from "./NewBlockDialog";
import { TimeField } from "./TimeField";

export type BlockEditDialogProps = {
  edit: BlockEdit;
  onChange: (edit: BlockEdit) => void;
  onSave: () => void;
  onDelete: () => void;
  onClose: () => void;
  locale: Locale;
  timeFormat: TimeFormat;
  dayStartHour: number;
  blocks: readonly Block[];
  calendars: readonly Calendar[];
  accent: { primary: string; onPrimary: string };
};

export function BlockEditDialog({ edit, onChange, onSave, onDelete, onClose, locale, timeFormat, dayStartHour, blocks, calendars, accent }: BlockEditDialogProps) {
  const t = EDIT_TEXT[locale];
  const bt = BLOCK_DIALOG_TEXT[locale];
  const [open, setOpen] = useState(false);
  const f = editFlags(edit, blocks);
  const { item } = edit;
  const set = (patch: Partial<BlockEdit>) => onChange({ ...edit, ...patch });
  const heading = item.kind === "task" ? t.heading.task : item.kind === "habit" ? t.heading.habit : item.kind === "rest" ? t.heading.rest : t.heading.free;
  const calendar = calendars.find((c) => c.id === edit.calendarId);
  const fixed = f.allDay || f.readOnly ? fixedTimeLine(edit, dayStartHour, t, { day: (k) => formatDayKeyShort(k, locale), time: (iso) => formatTime(iso, timeFormat) }) : null;
  return (
    <Dialog visible sheet onDismiss={onClose} maxWidth={440} label={heading}>
      <div data-block-edit style={{ padding: 20, display: "flex", flexDirection: "column", gap: 14 }}>
        <div style={form.title}>{heading}</div>
        {f.titleEditable ? (
          <label style={form.field}>
            <FieldLabel label={bt.name} optional />
            <div style={form.inputWrap}>
              <input
                data-edit-name
                maxLength={TITLE_MAX}
                value={edit.title}
                placeholder={item.kind === "rest" ? bt.restPlaceholder : bt.busyPlaceholder}
                onChange={(e) => set({ title: e.target.value })}
                style={form.input}
              />
            </div>
          </label>
        ) : (
          <div style={{ ...Typography.bodyMed, color: TextColor.primary, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{item.title}</div>
        )}
        {calendars.length > 0 && item.blockId && !f.series ? (
          <Select label={bt.calendar} value={calendar?.name} placeholder={bt.noCalendar} open={open} onToggle={() => setOpen((o) => !o)}>
            <Row label={bt.noCalendar} chosen={!edit.calendarId} onPress={() => (set({ calendarId: null }), setOpen(false))} />
            {calendars.map((c) => (
              <Row
                key={c.id}
                label={c.name}
                dot={(Sphere as Record<string, string>)[c.colorKey] ?? TextColor.secondary}
                chosen={c.id === edit.calendarId}
                onPress={() => (set({ calendarId: c.id }), setOpen(false))}
              />
            ))}
          </Select>
        ) : null}
        {fixed !== null ? (
          <div data-edit-fixed-time style={{ ...Typography.body, color: TextColor.secondary }}>
            {fixed}
          </div>
        ) : (
          <CoachView target="blockEdit.time" style={form.timeRow}>
            <div style={{ flex: 1 }}>
              <TimeField label={bt.start} required value={edit.from} onChange={(from) => set({ from })} placeholder={bt.hhmm} />
            </div>
            <div style={{ flex: 1 }}>
              <TimeField label={bt.end} required value={edit.to} onChange={(to) => set({ to })} placeholder={bt.hhmm} editable={!f.bareTask} />
            </div>
          </CoachView>
        )}
        {item.kind === "task" && !f.series ? <div style={{ ...Typography.small, color: TextColor.secondary }}>{t.fromEstimate}</div> : null}
        {item.kind === "rest" ? <div style={{ ...Typography.small, color: Functional.success }}>{t.restNeverPenalized}</div> : null}
        {f.readOnly ? <div style={{ ...Typography.small, color: TextColor.secondary }}>{t.readOnlySeries}</div> : null}
        {f.readOnly ? (
          <div style={{ display: "flex", justifyContent: "flex-end" }}>
            <button type="button" onClick={onClose} style={{ ...form.button, background: Surface.card, color: TextColor.primary }}>
              {t.close}
            </button>
          </div>
        ) : (
          <div style={{ ...form.buttonRow, marginTop: 4 }}>
            <button type="button" data-edit-delete onClick={onDelete} style={{ ...form.button, background: withAlpha(Functional.danger, 0.12), color: Functional.danger }}>
              {t.delete}
            </button>
            <CoachView target="blockEdit.save">
              <button
                type="button"
                data-edit-save
                disabled={!f.canSave}
                onClick={() => f.canSave && onSave()}
                style={{ ...form.button, background: accent.primary, color: accent.onPrimary, ...(f.canSave ? null : form.disabled) }}
              >
                {t.save}
              </button>
            </CoachView>
          </div>
        )}
      </div>
    </Dialog>
  );
}

export function ScopeDialog({
  choice,
  onChange,
  onCancel,
  onOk,
  locale,
  accent,
}: {
  choice: ScopeChoice;
  onChange: (c: ScopeChoice) => void;
  onCancel: () => void;
  onOk: () => void;
  locale: Locale;
  accent: { primary: string; onPrimary: string };
}) {
  const t = EDIT_TEXT[locale];
  const title = choice.action === "delete" ? t.deleteRecurring : t.editRecurring;
  return (
    <Dialog visible onDismiss={onCancel} maxWidth={380} label={title}>
      <div data-scope-dialog style={{ padding: 20, display: "flex", flexDirection: "column", gap: 12 }}>
        <div style={form.title}>{title}</div>
        <div role="radiogroup" aria-label={title} style={{ display: "flex", flexDirection: "column" }}>
          {(["this", "following", "all"] as OccurrenceScope[]).map((scope) => {
            const on = choice.scope === scope;
            return (
              <button
                key={scope}
                type="button"
                role="radio"
                aria-checked={on}
                data-scope={scope}
                onClick={() => onChange({ ...choice, scope })}
                style={{
                  minHeight: 44,
                  display: "flex",
                  alignItems: "center",
                  gap: 12,
                  border: 0,
                  background: "transparent",
                  padding: "0 4px",
                  cursor: "pointer",
                  color: TextColor.primary,
                  fontSize: 15,
                  textAlign: "left",
                  fontFamily: "inherit",
                }}
              >
                <span
                  style={{
                    width: 20,
                    height: 20,
                    borderRadius: 10,
                    boxSizing: "border-box",
                    border: `2px solid ${on ? accent.primary : TextColor.muted}`,
                    display: "flex",
                    alignItems: "center",
                    justifyContent: "center",
                    flexShrink: 0,
                  }}
                >
                  {on ? <span style={{ width: 10, height: 10, borderRadius: 5, background: accent.primary }} /> : null}
                </span>
                {t.scope[scope]}
              </button>
            );
          })}
        </div>
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
          <button type="button" onClick={onCancel} style={{ ...form.button, background: Surface.canvas, color: TextColor.primary }}>
            {BLOCK_DIALOG_TEXT[locale].cancel}
          </button>
          <button type="button" data-scope-ok onClick={onOk} style={{ ...form.button, background: accent.primary, color: accent.onPrimary }}>
            {t.ok}
          </button>
        </div>
      </div>
    </Dialog>
  );
}
