// The schedule's list of the planner's calendars: show or hide each one's
// blocks, pick the calendar that receives new blocks (both settings of this
// device), and, through an options dialog, remove a calendar from the
// planner or delete it in Google and then remove it.
import { useEffect, useMemo, useState } from "react";

import { useIsMobileShell } from "@/components/hooks";
import { Dialog } from "@/components/Dialog";
import { Icon } from "@/components/Icon";
import { Spinner } from "@/components/settings-rows";
import { getActiveCalendarId, getHiddenCalendarIds, setActiveCalendarId, setHiddenCalendarIds } from "@/lib/prefs";
import { useAppStore } from "@/store";
import { Functional, TextColor, accentTint, onDanger, themeAccent, withAlpha } from "@/theme";
import type { Calendar } from "@/types/records";

import { getConnectedEmail } from "./auth";
import { deleteCalendarInGoogle, type DeleteOutcome } from "./calendar-delete";
import { isGoogleCalendarConfigured } from "./config";
import { removeCalendar } from "./flows";
import { CALENDAR_LIST_TEXT } from "./texts";

type DialogState = { calendar: Calendar; step: "menu" | "confirm" } | null;

/** Outcomes after which deleting again makes no sense; the confirm step offers removing instead. */
const SETTLED: ReadonlySet<DeleteOutcome> = new Set(["primary", "notOwner", "notFound", "unknown"]);

export function canDeleteInGoogle(calendar: Pick<Calendar, "googleCalendarId">, connectedEmail: string | null): boolean {
  return !!connectedEmail && calendar.googleCalendarId !== "primary" && calendar.googleCalendarId !== connectedEmail;
}

export function CalendarList({ onVisibilityChange }: { onVisibilityChange: (visibleIds: string[]) => void }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const calendars = useAppStore((s) => s.calendars);
  const touch = useIsMobileShell();
  const t = CALENDAR_LIST_TEXT[locale];
  const accent = themeAccent(theme).primary;

  const [hidden, setHidden] = useState<string[]>(() => getHiddenCalendarIds() ?? []);
  const [defaultId, setDefaultId] = useState<string | null>(() => getActiveCalendarId());
  const [email, setEmail] = useState<string | null>(null);
  const [dialog, setDialog] = useState<DialogState>(null);
  const [busy, setBusy] = useState(false);
  const [outcome, setOutcome] = useState<DeleteOutcome | null>(null);

  useEffect(() => {
    if (!isGoogleCalendarConfigured()) return;
    let live = true;
    getConnectedEmail().then(
      (e) => live && setEmail(e),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, []);

  const visible = useMemo(() => calendars.filter((c) => !hidden.includes(c.id)).map((c) => c.id), [calendars, hidden]);
  useEffect(() => onVisibilityChange(visible), [visible, onVisibilityChange]);

  const toggle = (id: string) => {
    const next = hidden.includes(id) ? hidden.filter((h) => h !== id) : [...hidden, id];
    setHiddenCalendarIds(next);
    setHidden(next);
  };

  const makeDefault = (id: string) => {
    setActiveCalendarId(id);
    setDefaultId(id);
  };

  const close = () => {
    if (busy) return;
    setDialog(null);
    setOutcome(null);
  };

  const remove = async (calendar: Calendar) => {
    setBusy(true);
    try {
      await removeCalendar(calendar.id);
      if (defaultId === calendar.id) setDefaultId(null);
    } finally {
      setBusy(false);
      setDialog(null);
      setOutcome(null);
    }
  };

  const deleteInGoogle = async (calendar: Calendar) => {
    setBusy(true);
    setOutcome(null);
    const result = await deleteCalendarInGoogle(calendar.googleCalendarId);
    if (result === null) return remove(calendar);
    setBusy(false);
    setOutcome(result);
  };

  if (calendars.length === 0) return null;

  const rowHeight = touch ? 44 : 28;
  // Extra hit area above and below only: sideways it would run past the side panel's edge.
  const target = touch ? { minWidth: 44, minHeight: 44, padding: "0 4px" } : { padding: "4px 2px", margin: "-4px 0" };
  return (
    <div data-calendar-list="" style={{ display: "flex", flexDirection: "column", gap: 4 }}>
      {calendars.map((c) => {
        const shown = !hidden.includes(c.id);
        const isDefault = c.id === defaultId;
        return (
          <div key={c.id} data-calendar-row={c.id} style={{ display: "flex", alignItems: "center", gap: 8, minWidth: 0 }}>
            <button
              type="button"
              role="checkbox"
              aria-checked={shown}
              aria-label={c.name}
              onClick={() => toggle(c.id)}
              style={{ flex: 1, minWidth: 0, minHeight: rowHeight, display: "flex", alignItems: "center", gap: 8, border: 0, background: "none", padding: 0, cursor: "pointer", color: TextColor.primary }}
            >
              <span style={{ width: 12, height: 12, borderRadius: 3, background: c.colorKey, opacity: shown ? 1 : 0.25, flexShrink: 0 }} />
              <span style={{ fontSize: 14, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis", opacity: shown ? 1 : 0.6 }}>{c.name}</span>
            </button>
            <button
              type="button"
              data-calendar-default={c.id}
              aria-label={isDefault ? t.isDefault(c.name) : t.makeDefault(c.name)}
              onClick={() => makeDefault(c.id)}
              style={{
                ...target,
                border: 0,
                background: "none",
                cursor: "pointer",
                fontSize: 12,
                fontWeight: isDefault ? 600 : 400,
                color: isDefault ? accent : TextColor.muted,
                whiteSpace: "nowrap",
              }}
            >
              {isDefault ? t.defaultMark : t.makeDefaultMark}
            </button>
            <OptionsButton label={t.options(c.name)} touch={touch} onPress={() => setDialog({ calendar: c, step: "menu" })} id={c.id} />
          </div>
        );
      })}

      <Dialog visible={dialog !== null} onDismiss={close} label={dialog?.calendar.name}>
        {dialog?.step === "menu" ? (
          <>
            <div style={{ fontSize: 17, fontWeight: 600, color: TextColor.primary }}>{dialog.calendar.name}</div>
            <div style={{ fontSize: 14, lineHeight: "20px", color: TextColor.secondary }}>{t.removeHint}</div>
            <div style={{ display: "flex", flexDirection: "column", gap: 8 }}>
              <DialogButton data="remove" label={t.remove} disabled={busy} background={accentTint(theme)} colour={accent} onPress={() => void remove(dialog.calendar)} />
              {canDeleteInGoogle(dialog.calendar, email) ? (
                <DialogButton
                  data="delete-in-google"
                  label={t.deleteInGoogle}
                  disabled={busy}
                  background={withAlpha(Functional.danger, 0.12)}
                  colour={Functional.danger}
                  onPress={() => setDialog({ calendar: dialog.calendar, step: "confirm" })}
                />
              ) : null}
              <DialogButton data="cancel" label={t.cancel} disabled={busy} background="transparent" colour={TextColor.secondary} onPress={close} />
            </div>
          </>
        ) : dialog ? (
          <>
            <div style={{ fontSize: 17, fontWeight: 600, color: TextColor.primary }}>{t.confirmTitle(dialog.calendar.name)}</div>
            <div style={{ fontSize: 14, lineHeight: "20px", color: TextColor.secondary }}>{t.confirmBody}</div>
            {outcome ? (
              <div data-calendar-outcome={outcome} aria-live="polite" style={{ fontSize: 14, lineHeight: "20px", color: Functional.danger }}>
                {t[outcome]}
              </div>
            ) : null}
            <div style={{ display: "flex", gap: 8, justifyContent: "flex-end" }}>
              <DialogButton data="cancel" label={t.cancel} disabled={busy} background={accentTint(theme)} colour={accent} onPress={close} />
              {outcome && SETTLED.has(outcome) ? (
                <DialogButton data="remove" label={t.remove} disabled={busy} busy={busy} background={accentTint(theme)} colour={accent} onPress={() => void remove(dialog.calendar)} />
              ) : (
                <DialogButton
                  data="confirm-delete"
                  label={t.confirmDelete}
                  disabled={busy}
                  busy={busy}
                  background={Functional.danger}
                  colour={onDanger(theme)}
                  onPress={() => void deleteInGoogle(dialog.calendar)}
                />
              )}
            </div>
          </>
        ) : null}
      </Dialog>
    </div>
  );
}

function OptionsButton({ label, touch, onPress, id }: { label: string; touch: boolean; onPress: () => void; id: string }) {
  const [pressed, setPressed] = useState(false);
  const size = 24;
  return (
    <button
      type="button"
      data-calendar-options={id}
      aria-label={label}
      onClick={onPress}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      style={{
        width: touch ? 44 : size,
        height: touch ? 44 : size,
        margin: touch ? 0 : "-4px 0",
        padding: touch ? 0 : "4px 2px",
        boxSizing: "content-box",
        borderRadius: size / 2,
        border: 0,
        background: "none",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        cursor: "pointer",
        opacity: pressed ? 0.6 : 1,
      }}
    >
      <Icon name="more_horiz" size={18} color={TextColor.secondary} />
    </button>
  );
}

function DialogButton({
  data,
  label,
  onPress,
  disabled,
  busy,
  background,
  colour,
}: {
  data: string;
  label: string;
  onPress: () => void;
  disabled?: boolean;
  busy?: boolean;
  background: string;
  colour: string;
}) {
  return (
    <button
      type="button"
      data-calendar-dialog-button={data}
      onClick={onPress}
      disabled={disabled}
      style={{
        minHeight: 44,
        flex: 1,
        padding: "0 16px",
        borderRadius: 10,
        border: 0,
        background,
        color: colour,
        fontSize: 15,
        fontWeight: 600,
        cursor: disabled ? "default" : "pointer",
        opacity: disabled && !busy ? 0.5 : 1,
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
      }}
    >
      {busy ? <Spinner colour={colour} /> : label}
    </button>
  );
}
