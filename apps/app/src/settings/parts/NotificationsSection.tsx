// The reminder preferences of this device: the master switch (behind the
// notification permission) and one row per kind of reminder. The reminder
// planner listens to the preference store; nothing is planned here.
import { useEffect, useState } from "react";

import { SegmentedPills, Toggle } from "@/components/controls";
import { AmPmToggle } from "@/components/date-entry";
import { RowDivider, SettingRow, SettingsGroup, SettingsSection } from "@/components/settings-rows";
import { joinHm12, type TimeFormat } from "@/lib/day";
import { addWindowListener, removeWindowListener } from "@/lib/platform";
import { BEFORE_MINUTES, useDevicePrefs, useNotificationPrefs, type NotificationPrefs } from "@/lib/prefs";
import { notificationAdapter } from "@/reminders";
import { useAppStore } from "@/store";
import { themeAccent } from "@/theme/palettes";
import { Border, TextColor } from "@/theme";

import { commitReminderEntry, reminderDisplay } from "../rules";
import { NOTIFICATION_COPY } from "../texts";

const TIMED = ["deadline", "streak", "dailyPlan", "dailyReview", "finishLine"] as const;

type PermissionState = "granted" | "denied" | "undetermined";

export function NotificationsSection() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const prefs = useNotificationPrefs((s) => s.prefs);
  const setPrefs = useNotificationPrefs((s) => s.setPrefs);
  const [permission, setPermission] = useState<PermissionState>("undetermined");
  const t = NOTIFICATION_COPY[locale];
  const accent = themeAccent(theme).primary;

  useEffect(() => {
    let live = true;
    const refresh = () =>
      notificationAdapter
        .permission()
        .then((p) => live && setPermission(p))
        .catch(() => undefined);
    void refresh();
    const onVisible = () => {
      if (document.visibilityState === "visible") void refresh();
    };
    addWindowListener("visibilitychange", onVisible);
    return () => {
      live = false;
      removeWindowListener("visibilitychange", onVisible);
    };
  }, []);

  const merge = (patch: Partial<NotificationPrefs>) => setPrefs({ ...useNotificationPrefs.getState().prefs, ...patch });

  const setMaster = async (on: boolean) => {
    if (!on) return merge({ enabled: false });
    const granted = permission === "granted" || (await notificationAdapter.requestPermission().catch(() => false));
    const now = await notificationAdapter.permission().catch(() => null);
    if (now) setPermission(now);
    if (granted) merge({ enabled: true });
  };

  return (
    <SettingsSection title={t.title}>
      <SettingsGroup>
        <SettingRow
          title={t.master}
          desc={t.masterDescOpen}
          control={<Toggle value={prefs.enabled} onValueChange={(v) => void setMaster(v)} accent={accent} label={t.master} />}
        />
        {permission === "denied" ? (
          <>
            <RowDivider />
            <SettingRow title={t.blocked} desc={t.blockedDescOpen} />
          </>
        ) : null}
        {prefs.enabled ? (
          <>
            <RowDivider />
            <SettingRow
              title={t.before}
              desc={t.beforeDesc}
              control={
                <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
                  <SegmentedPills
                    options={BEFORE_MINUTES.map((m) => ({ key: String(m), label: String(m) }))}
                    value={String(prefs.task.beforeMinutes)}
                    onChange={(key) => merge({ task: { ...useNotificationPrefs.getState().prefs.task, beforeMinutes: Number(key) } })}
                  />
                  <Toggle value={prefs.task.before} onValueChange={(v) => merge({ task: { ...prefs.task, before: v } })} accent={accent} label={t.before} />
                </div>
              }
            />
            <RowDivider />
            <SettingRow
              title={t.atStart}
              desc={t.atStartDesc}
              control={<Toggle value={prefs.task.atStart} onValueChange={(v) => merge({ task: { ...prefs.task, atStart: v } })} accent={accent} label={t.atStart} />}
            />
            {TIMED.map((kind) => (
              <TimedRow key={kind} kind={kind} title={t[kind]} desc={t[`${kind}Desc`]} accent={accent} merge={merge} prefs={prefs} />
            ))}
            <RowDivider />
            <SettingRow
              title={t.comeback}
              desc={t.comebackDesc}
              control={<Toggle value={prefs.comeback.enabled} onValueChange={(v) => merge({ comeback: { enabled: v } })} accent={accent} label={t.comeback} />}
            />
          </>
        ) : null}
      </SettingsGroup>
    </SettingsSection>
  );
}

function TimedRow({
  kind,
  title,
  desc,
  accent,
  prefs,
  merge,
}: {
  kind: (typeof TIMED)[number];
  title: string;
  desc: string;
  accent: string;
  prefs: NotificationPrefs;
  merge: (patch: Partial<NotificationPrefs>) => void;
}) {
  const record = prefs[kind];
  return (
    <>
      <RowDivider />
      <SettingRow
        title={title}
        desc={desc}
        control={
          <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
            <ReminderTimeInput value={record.time} label={title} onCommit={(time) => merge({ [kind]: { ...useNotificationPrefs.getState().prefs[kind], time } })} />
            <Toggle value={record.enabled} onValueChange={(v) => merge({ [kind]: { ...useNotificationPrefs.getState().prefs[kind], enabled: v } })} accent={accent} label={title} />
          </div>
        }
      />
    </>
  );
}

/** A reminder's time, typed in the device's clock format and stored as HH:MM. */
export function ReminderTimeInput({ value, label, onCommit }: { value: string; label: string; onCommit: (time: string) => void }) {
  const format = useDevicePrefs((s) => s.timeFormat);
  const [entry, setEntry] = useState(() => ({ ...reminderDisplay(value, format), value, format }));
  // Rebuilt from the stored value whenever it or the clock format changes.
  if (entry.value !== value || entry.format !== format) setEntry({ ...reminderDisplay(value, format), value, format });

  const commit = (typed: string, pm: boolean, fmt: TimeFormat) => {
    const next = commitReminderEntry(typed, pm, fmt, value);
    setEntry({ ...reminderDisplay(next, fmt), value, format: fmt });
    if (next !== value) onCommit(next);
  };

  const choosePm = (pm: boolean) => {
    // A text that does not read as a time only moves the toggle; the next commit uses it.
    if (joinHm12(entry.text, pm) === null) setEntry({ ...entry, pm });
    else commit(entry.text, pm, "12h");
  };

  return (
    <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
      <input
        aria-label={label}
        inputMode="numeric"
        maxLength={5}
        value={entry.text}
        onFocus={(e) => e.currentTarget.select()}
        onChange={(e) => setEntry({ ...entry, text: e.target.value })}
        onBlur={() => commit(entry.text, entry.pm, format)}
        onKeyDown={(e) => {
          if (e.key === "Enter") e.currentTarget.blur();
        }}
        style={{
          width: 64,
          height: 32,
          boxSizing: "border-box",
          border: 0,
          borderBottom: `1px solid ${Border.hairline}`,
          background: "transparent",
          color: TextColor.primary,
          fontSize: 15,
          textAlign: "center",
          outline: "none",
          fontVariantNumeric: "tabular-nums",
        }}
      />
      {format === "12h" ? <AmPmToggle label={label} pm={entry.pm} onChange={choosePm} /> : null}
    </div>
  );
}
