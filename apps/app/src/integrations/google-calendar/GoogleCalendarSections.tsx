// The settings screen's two Google sections: the connection row (connect,
// reconnect, pull now, disconnect, or the notice that takes its place) and,
// while connected, the user's Google calendars to add to the planner, remove
// from it, or create. The sections only steer; the work is the integration's.
import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";

import { useAuthStore } from "@/auth";
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from "@/components/settings-rows";
import { useAppStore } from "@/store";
import { useSyncStore } from "@/sync";
import { Border, Surface, TextColor } from "@/theme";

import { createGoogleCalendar, listGoogleCalendars, type CalendarListEntry } from "./api";
import { connectGoogleCalendar, getGoogleCalendarStatus, getValidGoogleAccessToken } from "./auth";
import { isGoogleCalendarConfigured, isPlainWeb } from "./config";
import { GoogleAuthCancelledError, GoogleAuthExpiredError } from "./errors";
import { disconnectAndForget, removeCalendar } from "./flows";
import { pullGoogleCalendar } from "./gated-pull";
import { GOOGLE_SECTION_TEXT } from "./texts";

const GOOGLE_BLUE = "#4285F4";

type Notice = "signInToUse" | "signInToKeep" | "reconnectAfterUpdate" | null;

export function GoogleCalendarSections({ notify }: { notify: (text: string) => void }) {
  const locale = useAppStore((s) => s.locale);
  const calendars = useAppStore((s) => s.calendars);
  const signedIn = useAuthStore((s) => s.status === "signed-in");
  const lastSyncedAt = useSyncStore((s) => s.lastSyncedAt);
  const navigate = useNavigate();
  const t = GOOGLE_SECTION_TEXT[locale];
  const configured = isGoogleCalendarConfigured();

  const [email, setEmail] = useState<string | null>(null);
  const [expired, setExpired] = useState(false);
  const [notice, setNotice] = useState<Notice>(null);
  const [reconnectEmail, setReconnectEmail] = useState<string | null>(null);
  const [connecting, setConnecting] = useState(false);
  const [syncing, setSyncing] = useState(false);
  const [list, setList] = useState<CalendarListEntry[]>([]);
  const [listing, setListing] = useState(false);
  const [creating, setCreating] = useState(false);
  const [newName, setNewName] = useState("");
  const live = useRef(true);
  useEffect(
    () => () => {
      live.current = false;
    },
    [],
  );

  // Status: on opening, and whenever the build's answer, the sign-in or the last account sync changes.
  useEffect(() => {
    if (!configured) return;
    getGoogleCalendarStatus().then(
      (s) => {
        if (!live.current) return;
        setEmail(s.kind === "connected" ? s.email : null);
        setExpired(s.kind === "connected" ? s.expired : false);
        setNotice(s.kind === "signedOut" ? (s.hadConnection ? "signInToKeep" : "signInToUse") : s.kind === "reconnectAfterUpdate" ? "reconnectAfterUpdate" : null);
        setReconnectEmail(s.kind === "reconnectAfterUpdate" ? s.email : null);
      },
      () => undefined,
    );
  }, [configured, signedIn, lastSyncedAt]);

  const report = useCallback(
    (error: unknown) => {
      if (error instanceof GoogleAuthExpiredError) {
        setExpired(true);
        notify(t.googleExpired);
      } else {
        notify(t.syncFailed);
      }
    },
    [notify, t],
  );

  const loadList = useCallback(async () => {
    setListing(true);
    try {
      const token = await getValidGoogleAccessToken();
      if (!token) return;
      const items = await listGoogleCalendars(token);
      if (live.current) setList(items);
    } catch (error) {
      console.error("[google-calendar] list calendars failed", error);
      if (error instanceof GoogleAuthExpiredError) setExpired(true);
      else notify(t.syncFailed);
    } finally {
      if (live.current) setListing(false);
    }
  }, [notify, t]);

  useEffect(() => {
    if (email && !expired) void loadList();
  }, [email, expired, loadList]);

  const connect = async () => {
    setConnecting(true);
    try {
      const linked = await connectGoogleCalendar();
      if (!live.current) return;
      setEmail(linked);
      setExpired(false);
      setNotice(null);
    } catch (error) {
      if (error instanceof GoogleAuthCancelledError) notify(t.googleAuthCancelled);
      else {
        console.error("[google-calendar] connect failed", error);
        notify(t.googleAuthFailed);
      }
    } finally {
      if (live.current) setConnecting(false);
    }
  };

  const disconnect = async () => {
    if (!(await disconnectAndForget())) {
      notify(t.syncFailed);
      return;
    }
    if (!live.current) return;
    setList([]);
    setEmail(null);
    setExpired(false);
    setNotice(null);
  };

  const pullNow = async () => {
    setSyncing(true);
    try {
      await pullGoogleCalendar(true);
      notify(t.syncDone);
    } catch (error) {
      console.error("[google-calendar] sync failed", error);
      report(error);
    }
    await useAppStore
      .getState()
      .hydrate()
      .catch(() => undefined);
    if (live.current) setSyncing(false);
  };

  const add = (entry: CalendarListEntry) => {
    const name = entry.summary ?? entry.id;
    useAppStore.getState().addCalendar({ name, colorKey: GOOGLE_BLUE, googleCalendarId: entry.id });
    notify(t.calendarAdded(name));
  };

  const remove = async (entry: CalendarListEntry) => {
    const record = useAppStore.getState().calendars.find((c) => c.googleCalendarId === entry.id);
    if (record) await removeCalendar(record.id);
  };

  const create = async () => {
    const name = newName.trim();
    if (!name || creating) return;
    setCreating(true);
    try {
      const token = await getValidGoogleAccessToken();
      if (!token) return;
      const made = await createGoogleCalendar(token, name);
      useAppStore.getState().addCalendar({ name: made.summary, colorKey: GOOGLE_BLUE, googleCalendarId: made.id });
      if (live.current) setNewName("");
      notify(t.calendarAdded(made.summary));
      await loadList();
    } catch (error) {
      console.error("[google-calendar] create calendar failed", error);
      report(error);
    } finally {
      if (live.current) setCreating(false);
    }
  };

  if (isPlainWeb()) return null;

  let row;
  if (configured && (notice === "signInToUse" || notice === "signInToKeep")) {
    row = (
      <SettingRow
        title={notice === "signInToKeep" ? t.googleSignInToKeep : t.googleSignInToUse}
        desc={t.googleNeedsAccount}
        control={<RowButton label={t.googleSignIn} onPress={() => navigate("/account")} />}
      />
    );
  } else if (configured && notice === "reconnectAfterUpdate") {
    row = (
      <SettingRow
        title={t.googleReconnectAfterUpdate}
        desc={reconnectEmail ? t.connectedAs(reconnectEmail) : undefined}
        control={<RowButton label={connecting ? t.connecting : t.reconnect} disabled={connecting} onPress={() => void connect()} />}
      />
    );
  } else if (!configured) {
    row = <SettingRow title={t.notConnected} desc={t.googleCalendarNotConfigured} />;
  } else if (email && expired) {
    row = (
      <SettingRow
        title={t.googleExpired}
        desc={t.connectedAs(email)}
        control={
          <Buttons>
            <RowButton label={connecting ? t.connecting : t.reconnect} disabled={connecting} onPress={() => void connect()} />
            <RowButton label={t.disconnect} tone="danger" onPress={() => void disconnect()} />
          </Buttons>
        }
      />
    );
  } else if (email) {
    row = (
      <SettingRow
        title={t.connectedAs(email)}
        control={
          <Buttons>
            <RowButton label={syncing ? t.syncing : t.syncNow} disabled={syncing} onPress={() => void pullNow()} />
            <RowButton label={t.disconnect} tone="danger" onPress={() => void disconnect()} />
          </Buttons>
        }
      />
    );
  } else {
    row = (
      <SettingRow
        title={t.notConnected}
        desc={t.googleCalendarDesc}
        control={<RowButton label={connecting ? t.connecting : t.connect} disabled={connecting} onPress={() => void connect()} />}
      />
    );
  }

  const inPlanner = new Set(calendars.map((c) => c.googleCalendarId));
  return (
    <>
      <div data-google-section="">
        <SettingsSection title={t.googleCalendar}>
          <SettingsGroup>{row}</SettingsGroup>
        </SettingsSection>
      </div>
      {email ? (
        <div data-google-calendars="">
          <SettingsSection title={t.calendarsSection}>
            <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary, marginTop: -2 }}>{t.calendarsSectionDesc}</span>
            <SettingsGroup>
              {listing ? (
                <SettingRow title={t.syncing} />
              ) : (
                list.map((entry) => (
                  <div key={entry.id} data-google-calendar-row={entry.id}>
                    <SettingRow
                      title={entry.primary ? t.primaryCalendarLabel : (entry.summary ?? entry.id)}
                      desc={entry.primary ? entry.summary : undefined}
                      control={
                        inPlanner.has(entry.id) ? (
                          <RowButton label={t.removeCalendarAction} tone="danger" onPress={() => void remove(entry)} />
                        ) : (
                          <RowButton label={t.addCalendarAction} onPress={() => add(entry)} />
                        )
                      }
                    />
                    <RowDivider />
                  </div>
                ))
              )}
              <div style={{ display: "flex", flexWrap: "wrap", alignItems: "center", gap: 12, padding: "12px 16px" }}>
                <input
                  data-google-new-calendar=""
                  value={newName}
                  placeholder={t.createCalendarPlaceholder}
                  aria-label={t.createCalendarPlaceholder}
                  onChange={(e) => setNewName(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === "Enter") void create();
                  }}
                  style={{
                    flex: "1 1 180px",
                    minWidth: 0,
                    height: 32,
                    boxSizing: "border-box",
                    padding: "0 10px",
                    border: `1px solid ${Border.hairline}`,
                    borderRadius: 8,
                    background: Surface.canvas,
                    color: TextColor.primary,
                    fontSize: 15,
                    outline: "none",
                  }}
                />
                <RowButton label={t.createCalendarAction} disabled={creating || newName.trim() === ""} busy={creating} onPress={() => void create()} />
              </div>
            </SettingsGroup>
          </SettingsSection>
        </div>
      ) : null}
    </>
  );
}

function Buttons({ children }: { children: React.ReactNode }) {
  return <div style={{ display: "flex", gap: 8, flexWrap: "wrap", justifyContent: "flex-end" }}>{children}</div>;
}
