// The account: who is signed in, the sync line, sync now and sign-out; or,
// signed out, the sign-in and sign-up form. Hosts the first-sync choice.
import { motion } from "motion/react";
import { useEffect, useState } from "react";
import { useNavigate, useSearchParams } from "react-router";

import { isSyncConfigured, useAuthStore } from "@/auth";
import { Icon } from "@/components/Icon";
import { PageHeader } from "@/components/PageHeader";
import { Spinner } from "@/components/settings-rows";
import { formatRelativeTime } from "@/lib/texts";
import { useAppStore } from "@/store";
import { pushBeforeSignOut, syncNow, useSyncNow, useSyncStore, type SetAsideRow } from "@/sync";
import { Border, Functional, Radius, Surface, TextColor } from "@/theme";
import { accentTint, themeAccent } from "@/theme/palettes";

import { AdoptDialog } from "./AdoptDialog";
import { AuthForm } from "./AuthForm";
import { AccountPage } from "./parts/page";
import { LegalFooter } from "./parts/widgets";
import { avatarLetter, resolveReturnTo } from "./rules";
import { ACCOUNT_TEXT } from "./texts";

export default function AccountScreen() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const user = useAuthStore((s) => s.user);
  const status = useSyncStore((s) => s.status);
  const lastSyncedAt = useSyncStore((s) => s.lastSyncedAt);
  const setAside = useSyncStore((s) => s.setAside);
  const accountDeleted = useAuthStore((s) => s.accountDeleted);
  // Changes still only on this device, once a sign-out found some: the question is shown.
  const [unsynced, setUnsynced] = useState<number | null | undefined>(undefined);
  const sync = useSyncNow();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const returnTo = resolveReturnTo(params.get("returnTo"));
  const [signingOut, setSigningOut] = useState(false);
  const [signOutError, setSignOutError] = useState<string | null>(null);
  const t = ACCOUNT_TEXT[locale];
  const accent = themeAccent(theme).primary;

  useEffect(() => {
    if (user && returnTo) void navigate(returnTo, { replace: true });
  }, [user, returnTo, navigate]);

  const signOut = async (anyway = false) => {
    setSignOutError(null);
    setSigningOut(true);
    try {
      if (!anyway) {
        // One more cycle first, so that what is dirty goes up while the session lasts.
        const left = await pushBeforeSignOut().catch((error: unknown) => {
          console.warn("[sync] could not count the changes left before sign-out", error);
          return null;
        });
        if (left !== 0) {
          setUnsynced(left);
          return;
        }
      }
      setUnsynced(undefined);
      await useAuthStore.getState().signOut();
    } catch (error) {
      setSignOutError(error instanceof Error ? error.message : String(error));
    } finally {
      setSigningOut(false);
    }
  };

  const statusLine = sync.busy ? t.syncing : lastSyncedAt ? t.lastSynced(formatRelativeTime(lastSyncedAt, locale)) : t.neverSynced;

  return (
    <AccountPage testId="account">
      <PageHeader title={t.title} meta={<span style={{ fontSize: 15, lineHeight: "20px", color: TextColor.secondary }}>{t.tagline}</span>} />
      {!isSyncConfigured() ? (
        <div style={{ background: Surface.card, borderRadius: Radius.card, padding: 16, fontSize: 15, lineHeight: "22px", color: TextColor.secondary }}>{t.notConfigured}</div>
      ) : null}
      <motion.div initial={{ opacity: 0, y: 14 }} animate={{ opacity: 1, y: 0 }} transition={{ delay: 0.08, duration: 0.2 }}>
        {user ? (
          <div data-account-card="" style={{ background: Surface.card, borderRadius: Radius.card, overflow: "hidden" }}>
            <div style={{ display: "flex", alignItems: "center", gap: 12, padding: 16 }}>
              <div
                aria-hidden="true"
                style={{
                  width: 44,
                  height: 44,
                  borderRadius: 22,
                  background: accentTint(theme),
                  color: accent,
                  display: "flex",
                  alignItems: "center",
                  justifyContent: "center",
                  fontSize: 18,
                  fontWeight: 700,
                  flexShrink: 0,
                }}
              >
                {avatarLetter(user.email)}
              </div>
              <div style={{ minWidth: 0, display: "flex", flexDirection: "column" }}>
                <span
                  data-account-email=""
                  style={{ fontSize: 15, lineHeight: "20px", color: TextColor.primary, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}
                >
                  {user.email}
                </span>
                <span data-account-sync-line="" style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>
                  {statusLine}
                </span>
                {setAside.map((row) => (
                  <span key={`${row.table}:${row.id}`} data-sync-set-aside={row.id} style={{ fontSize: 13, lineHeight: "18px", color: Functional.danger }}>
                    {setAsideText(row, t)}
                  </span>
                ))}
              </div>
            </div>
            <div style={{ height: 1, background: Border.hairline, marginLeft: 16 }} />
            <ActionRow
              testId="sync-now"
              icon="sync"
              label={sync.done ? t.synced : t.syncNow}
              colour={accent}
              busy={sync.busy}
              disabled={sync.busy || signingOut}
              onPress={sync.press}
            />
            <div style={{ height: 1, background: Border.hairline, marginLeft: 16 }} />
            {unsynced !== undefined ? (
              <div data-sign-out-unsynced={unsynced ?? ""} style={{ padding: "0 16px 12px", display: "flex", flexDirection: "column", gap: 8 }}>
                <div style={{ height: 1, background: Border.hairline }} />
                <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{t.unsyncedWarning(unsynced)}</span>
                <div style={{ display: "flex", gap: 8, flexWrap: "wrap" }}>
                  <button type="button" data-sign-out-anyway="" disabled={signingOut} onClick={() => void signOut(true)} style={smallButton(Functional.danger)}>
                    {t.signOutAnyway}
                  </button>
                  <button type="button" data-stay-signed-in="" disabled={signingOut} onClick={() => setUnsynced(undefined)} style={smallButton(TextColor.primary)}>
                    {t.staySignedIn}
                  </button>
                </div>
              </div>
            ) : null}
            <ActionRow testId="sign-out" icon="logout" label={t.signOut} colour={Functional.danger} busy={signingOut} disabled={signingOut} onPress={() => void signOut()} />
          </div>
        ) : (
          <div style={{ display: "flex", flexDirection: "column", gap: 16 }}>
            {signOutError ? <span style={{ fontSize: 13, lineHeight: "18px", color: Functional.danger }}>{signOutError}</span> : null}
            {accountDeleted ? (
              <span data-account-deleted="" style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>
                {t.accountDeleted}
              </span>
            ) : null}
            <AuthForm />
          </div>
        )}
      </motion.div>
      <motion.div initial={{ opacity: 0 }} animate={{ opacity: 1 }} transition={{ delay: 0.16, duration: 0.2 }} style={{ display: "flex", flexDirection: "column", gap: 16 }}>
        <div style={{ display: "flex", alignItems: "flex-start", gap: 8 }}>
          <Icon name="lock" size={16} color={TextColor.muted} />
          <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{t.e2eNote}</span>
        </div>
        <LegalFooter />
      </motion.div>
      <AdoptDialog visible={status === "needs-adopt-choice" && user !== null} userId={user?.id ?? ""} onDone={() => void syncNow()} />
    </AccountPage>
  );
}

function setAsideText(row: SetAsideRow, t: (typeof ACCOUNT_TEXT)[keyof typeof ACCOUNT_TEXT]): string {
  const title = row.title ?? t.untitled;
  return row.reason === "too-large" ? t.tooLarge(title) : t.refused(title);
}

function smallButton(colour: string): React.CSSProperties {
  return {
    minHeight: 32,
    padding: "6px 12px",
    borderRadius: Radius.chip,
    border: `1px solid ${Border.hairline}`,
    background: Surface.card,
    color: colour,
    fontSize: 13,
    fontWeight: 600,
    cursor: "pointer",
  };
}

function ActionRow({
  testId,
  icon,
  label,
  colour,
  busy,
  disabled,
  onPress,
}: {
  testId: string;
  icon: string;
  label: string;
  colour: string;
  busy: boolean;
  disabled: boolean;
  onPress: () => void;
}) {
  return (
    <button
      type="button"
      data-account-action={testId}
      disabled={disabled}
      onClick={onPress}
      style={{
        width: "100%",
        minHeight: 44,
        padding: "10px 16px",
        display: "flex",
        alignItems: "center",
        gap: 10,
        border: 0,
        background: "transparent",
        color: colour,
        fontSize: 15,
        lineHeight: "20px",
        textAlign: "left",
        cursor: disabled ? "default" : "pointer",
        opacity: disabled && !busy ? 0.5 : 1,
      }}
    >
      {busy ? <Spinner colour={colour} /> : <Icon name={icon} size={18} color={colour} />}
      {label}
    </button>
  );
}
