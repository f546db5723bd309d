// The day-template editor: a name and a list of busy and rest blocks with
// their clock times. Templates are made once; a changed one is made anew.
import { useState } from "react";

import { Segmented } from "@/components/controls";
import { Dialog } from "@/components/Dialog";
import { FieldLabel } from "@/components/fields";
import { Icon } from "@/components/Icon";
import { TITLE_MAX } from "@/rules/limits";
import { useAppStore } from "@/store";
import { TextColor } from "@/theme";
import { accentTint, themeAccent } from "@/theme/palettes";
import { ROUTINE_TEXT } from "./dialog-texts";
import { form } from "./form";
import { addedEntry, firstEntry, routineDraft, type RoutineDraft, type RoutineEntry } from "./routine-form";
import { TimeField } from "./TimeField";

export type RoutineModalProps = { onClose: () => void; onSave: (template: RoutineDraft) => void };

export function RoutineModal({ onClose, onSave }: RoutineModalProps) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  const tint = accentTint(theme);
  const t = ROUTINE_TEXT[locale];
  const [name, setName] = useState("");
  const [entries, setEntries] = useState<RoutineEntry[]>(() => [firstEntry(t.work)]);
  const draft = routineDraft(name, entries);
  const change = (id: string, patch: Partial<RoutineEntry>) => setEntries((list) => list.map((e) => (e.id === id ? { ...e, ...patch } : e)));
  const secondary = { ...form.button, background: tint, color: accent.primary };
  return (
    <Dialog visible sheet onDismiss={onClose} maxWidth={480} label={t.title}>
      <div data-routine-modal style={{ padding: 20, display: "flex", flexDirection: "column", gap: 14, maxHeight: "85vh", boxSizing: "border-box" }}>
        <div style={form.title}>{t.title}</div>
        {/* The entries scroll; the title and the buttons stay in view. */}
        <div style={{ display: "flex", flexDirection: "column", gap: 14, minHeight: 0, overflowY: "auto", margin: "0 -4px", padding: "0 4px" }}>
          <label style={form.field}>
            <FieldLabel label={t.name} required />
            <div style={form.inputWrap}>
              <input
                autoFocus
                data-autofocus=""
                data-routine-name
                maxLength={TITLE_MAX}
                value={name}
                placeholder={t.namePlaceholder}
                onChange={(e) => setName(e.target.value)}
                style={form.input}
              />
            </div>
          </label>
          {entries.map((e) => (
            <div key={e.id} data-routine-entry style={{ ...form.box, display: "flex", flexDirection: "column", gap: 10 }}>
              <div style={{ display: "flex", gap: 8, alignItems: "flex-end" }}>
                <label style={{ ...form.field, flex: 1 }}>
                  <FieldLabel label={t.block} optional />
                  <div style={form.inputWrap}>
                    <input
                      data-routine-block-title
                      maxLength={TITLE_MAX}
                      value={e.title}
                      placeholder={t.blockPlaceholder}
                      onChange={(ev) => change(e.id, { title: ev.target.value })}
                      style={form.input}
                    />
                  </div>
                </label>
                {entries.length > 1 ? (
                  <button
                    type="button"
                    aria-label={t.removeBlock}
                    onClick={() => setEntries((list) => list.filter((x) => x.id !== e.id))}
                    style={{
                      border: 0,
                      background: "transparent",
                      cursor: "pointer",
                      padding: "8px 12px",
                      margin: "-8px -12px",
                      alignSelf: "center",
                      marginTop: 14,
                      display: "flex",
                    }}
                  >
                    <Icon name="close" size={12} color={TextColor.secondary} />
                  </button>
                ) : null}
              </div>
              <div style={form.timeRow}>
                <div style={{ flex: 1 }}>
                  <TimeField label={t.from} optional value={e.start} onChange={(start) => change(e.id, { start })} placeholder="hh:mm" />
                </div>
                <div style={{ flex: 1 }}>
                  <TimeField label={t.to} optional value={e.end} onChange={(end) => change(e.id, { end })} placeholder="hh:mm" />
                </div>
              </div>
              <Segmented
                items={[
                  { id: "free", label: t.busy },
                  { id: "rest", label: t.rest },
                ]}
                value={e.type}
                onChange={(id) => change(e.id, { type: id as RoutineEntry["type"] })}
              />
            </div>
          ))}
        </div>
        <div style={form.buttonRow}>
          <button type="button" data-routine-add-block onClick={() => setEntries((list) => [...list, addedEntry(list.length, Date.now())])} style={secondary}>
            {t.addBlock}
          </button>
          <div style={{ display: "flex", gap: 12 }}>
            <button type="button" onClick={onClose} style={secondary}>
              {t.cancel}
            </button>
            <button
              type="button"
              data-routine-create
              disabled={!draft}
              onClick={() => draft && onSave(draft)}
              style={{ ...form.button, background: accent.primary, color: accent.onPrimary, ...(draft ? null : form.disabled) }}
            >
              {t.create}
            </button>
          </div>
        </div>
      </div>
    </Dialog>
  );
}
