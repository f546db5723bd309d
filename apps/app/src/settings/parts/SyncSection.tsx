// The account and sync block of the settings: the signed-in account with its
// last sync, every sync state that waits for the user, the extra-privacy
// switch, the cloud reset and the way to account deletion.
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";

import { DeleteAccountDialog, ReauthField } from "@/account";
import { useAuthStore, WrongCodeError, WrongPasswordError, type IdentityProof } from "@/auth";
import { Icon } from "@/components/Icon";
import { Toggle } from "@/components/controls";
import { RowButton, RowDivider, SettingRow, SettingsGroup, SettingsSection } from "@/components/settings-rows";
import { useAppStore } from "@/store";
import {
  acceptPassphraseDowngrade,
  clearPushPause,
  disablePassphrase,
  enablePassphrase,
  ensureDek,
  finishLocalReset,
  getWrapMethod,
  PassphraseAlreadyOnError,
  resetCloud,
  syncNow,
  useSyncNow,
  useSyncStore,
  withSyncPaused,
} from "@/sync";
import { Functional, TextColor } from "@/theme";
import { themeAccent } from "@/theme/palettes";

import type { PassphraseMode } from "../passphrase-rules";
import { createWrapMethodReader, forUser, lastSyncedLine, sectionRows, type WrapMethod } from "../sync-section-rules";
import { SYNC_SECTION_TEXT } from "../sync-texts";
import { PassphraseDialog } from "./PassphraseDialog";

type ResetError = "wrong" | "wrong-code" | "failed";

export function SyncSection({ onNotice }: { onNotice: (text: string) => void }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const user = useAuthStore((s) => s.user);
  const status = useSyncStore((s) => s.status);
  const lastSyncedAt = useSyncStore((s) => s.lastSyncedAt);
  const sync = useSyncNow();
  const navigate = useNavigate();
  const t = SYNC_SECTION_TEXT[locale];
  const accent = themeAccent(theme).primary;

  const [wrapMethod, setWrapMethod] = useState<{ userId: string; value: WrapMethod } | null>(null);
  const [dialogRequest, setDialogRequest] = useState<{ userId: string; value: PassphraseMode } | null>(null);
  const [resetOpen, setResetOpen] = useState(false);
  const [resetBusy, setResetBusy] = useState(false);
  const [resetError, setResetError] = useState<ResetError | null>(null);
  const [reauthProof, setReauthProof] = useState<IdentityProof | null>(null);
  const resetInFlight = useRef(false);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [finishBusy, setFinishBusy] = useState(false);
  const [finishFailed, setFinishFailed] = useState(false);

  const reader = useRef<ReturnType<typeof createWrapMethodReader> | null>(null);
  if (!reader.current) reader.current = createWrapMethodReader(getWrapMethod, setWrapMethod);
  useEffect(() => () => reader.current?.dispose(), []);
  useEffect(() => reader.current?.userChanged(user), [user]);
  const rereadWrapMethod = () => reader.current?.userChanged(useAuthStore.getState().user);

  const userId = user?.id ?? null;
  const method = forUser(wrapMethod, userId);
  const dialogMode = forUser(dialogRequest, userId);

  if (!user) {
    return (
      <SettingsSection title={t.sync}>
        <SettingsGroup>
          <SettingRow title={t.notSignedIn} desc={t.signedOutDesc} control={<RowButton label={t.goToAccount} onPress={() => void navigate("/account")} />} />
        </SettingsGroup>
      </SettingsSection>
    );
  }

  const rows = sectionRows(status, method);
  const openDialog = (mode: PassphraseMode) => {
    const current = useAuthStore.getState().user;
    if (current) setDialogRequest({ userId: current.id, value: mode });
  };
  const openReset = () => {
    setResetError(null);
    setReauthProof(null);
    setResetOpen(true);
  };

  const runPassphrase = async (passphrase: string) => {
    const current = useAuthStore.getState().user;
    if (!current) throw new Error("not signed in");
    if (dialogMode === "enable") {
      try {
        await withSyncPaused(() => enablePassphrase(passphrase));
        setWrapMethod({ userId: current.id, value: "passphrase" });
      } catch (error) {
        if (error instanceof PassphraseAlreadyOnError) {
          setWrapMethod({ userId: current.id, value: "passphrase" });
          void syncNow();
        }
        throw error;
      }
    } else if (dialogMode === "disable") {
      await disablePassphrase(passphrase);
      setWrapMethod({ userId: current.id, value: "server" });
    } else {
      await ensureDek(passphrase);
      await syncNow();
    }
  };

  const acceptDowngrade = async () => {
    if (!useAuthStore.getState().user) return;
    try {
      await withSyncPaused(() => acceptPassphraseDowngrade());
    } catch (error) {
      console.warn("[sync] could not clear the passphrase marker", error);
      return;
    }
    await syncNow();
    rereadWrapMethod();
  };

  const runReset = async () => {
    if (!useAuthStore.getState().user || !reauthProof || resetInFlight.current) return;
    resetInFlight.current = true;
    setResetBusy(true);
    setResetError(null);
    try {
      await resetCloud(reauthProof);
    } catch (error) {
      setResetError(error instanceof WrongPasswordError ? "wrong" : error instanceof WrongCodeError ? "wrong-code" : "failed");
      setResetBusy(false);
      resetInFlight.current = false;
      return;
    }
    clearPushPause();
    setResetOpen(false);
    setReauthProof(null);
    setDialogRequest(null);
    await syncNow();
    resetInFlight.current = false;
    setResetBusy(false);
    rereadWrapMethod();
  };

  const finishReset = async () => {
    setFinishBusy(true);
    setFinishFailed(false);
    let failed = false;
    try {
      await finishLocalReset();
    } catch (error) {
      console.warn("[sync] could not finish the reset", error);
      failed = true;
    }
    void syncNow();
    if (failed) setFinishFailed(true);
    setFinishBusy(false);
  };

  const resetBlock = (disabledByDialog: boolean): ReactNode => {
    const disabled = resetBusy || disabledByDialog;
    const errorText = resetError === "wrong" ? t.wrongPassword : resetError === "wrong-code" ? t.wrongCode : resetError === "failed" ? t.resetFailed : null;
    return (
      <div data-reset-confirm="" style={{ display: "flex", flexDirection: "column", gap: 10, padding: "4px 16px 14px" }}>
        <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{t.resetWarning}</span>
        <ReauthField
          email={user.email}
          passwordless={user.passwordless === true}
          disabled={disabled}
          locale={locale}
          onChange={(proof) => {
            setReauthProof(proof);
            setResetError(null);
          }}
          onSubmit={() => void runReset()}
        />
        {errorText ? <span style={{ fontSize: 13, lineHeight: "18px", color: Functional.danger }}>{errorText}</span> : null}
        <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>
          <RowButton label={t.resetCancel} disabled={disabled} onPress={() => setResetOpen(false)} />
          <RowButton label={t.resetConfirmButton} tone="danger" busy={resetBusy} disabled={disabled || reauthProof === null} onPress={() => void runReset()} />
        </div>
      </div>
    );
  };

  const statusRow = (() => {
    switch (rows.statusRow) {
      case "adopt":
        return <StatusLine icon="help" colour={accent} text={t.adoptPending} control={<RowButton label={t.goToAccount} onPress={() => void navigate("/account")} />} />;
      case "passphrase":
        return <StatusLine icon="key" colour={accent} text={t.needsPassphrase} control={<RowButton label={t.enterPassphrase} onPress={() => openDialog("unlock")} />} />;
      case "downgrade":
        return (
          <StatusLine
            icon="warning"
            colour={Functional.danger}
            text={t.downgradePrompt}
            control={<RowButton label={t.continueWithoutPassphrase} onPress={() => void acceptDowngrade()} />}
          />
        );
      case "quota":
        return <StatusLine icon="warning" colour={Functional.danger} text={t.quotaExceeded} />;
      case "reset-incomplete":
        return (
          <StatusLine
            icon="warning"
            colour={Functional.danger}
            text={t.resetIncomplete}
            control={<RowButton label={t.finishReset} busy={finishBusy} onPress={() => void finishReset()} />}
            below={finishFailed ? t.finishResetFailed : null}
          />
        );
      default:
        return null;
    }
  })();

  const parts: ReactNode[] = [
    <SettingRow
      key="account"
      title={user.email}
      desc={lastSyncedLine(lastSyncedAt, status, locale)}
      control={rows.syncButton ? <RowButton label={sync.done ? t.synced : t.syncNow} busy={sync.busy} onPress={sync.press} /> : undefined}
    />,
  ];
  if (statusRow) parts.push(<div key="status">{statusRow}</div>);
  if (rows.privacy) {
    parts.push(
      <SettingRow
        key="privacy"
        title={t.extraPrivacy}
        desc={method === "passphrase" ? t.passphraseModeDesc : t.serverModeDesc}
        control={<Toggle value={method === "passphrase"} accent={accent} label={t.extraPrivacy} onValueChange={(on) => openDialog(on ? "enable" : "disable")} />}
      />,
    );
  }
  if (rows.resetAndDelete) {
    parts.push(
      <div key="reset">
        <SettingRow title={t.resetTitle} desc={t.resetDesc} danger control={resetOpen ? undefined : <RowButton label={t.resetButton} tone="danger" onPress={openReset} />} />
        {resetOpen ? resetBlock(false) : null}
      </div>,
      <SettingRow key="delete" title={t.deleteTitle} desc={t.deleteDesc} danger control={<RowButton label={t.deleteButton} tone="danger" onPress={() => setDeleteOpen(true)} />} />,
    );
  }

  return (
    <SettingsSection title={t.sync}>
      <div data-sync-section={status} style={{ display: "contents" }}>
        <SettingsGroup>{parts.flatMap((part, i) => (i === 0 ? [part] : [<RowDivider key={`d${i}`} />, part]))}</SettingsGroup>
      </div>
      <DeleteAccountDialog visible={deleteOpen} onClose={() => setDeleteOpen(false)} onDeleted={() => onNotice(t.accountDeleted)} />
      <PassphraseDialog
        visible={dialogMode !== undefined}
        mode={dialogMode ?? "unlock"}
        onClose={() => {
          setDialogRequest(null);
          setResetOpen(false);
          setResetError(null);
        }}
        onSubmit={runPassphrase}
        unlockExtra={(submitting) =>
          resetOpen ? (
            resetBlock(submitting)
          ) : (
            <button
              type="button"
              disabled={submitting}
              onClick={openReset}
              style={{
                alignSelf: "flex-start",
                background: "none",
                border: 0,
                padding: 0,
                fontSize: 13,
                lineHeight: "18px",
                color: Functional.danger,
                textDecoration: "underline",
                textAlign: "left",
                cursor: submitting ? "default" : "pointer",
              }}
            >
              {t.forgotPassphrase}
            </button>
          )
        }
      />
    </SettingsSection>
  );
}

function StatusLine({ icon, colour, text, control, below }: { icon: string; colour: string; text: string; control?: ReactNode; below?: string | null }) {
  return (
    <div style={{ padding: "10px 16px", display: "flex", flexDirection: "column", gap: 6 }}>
      <div style={{ display: "flex", alignItems: "center", gap: 12 }}>
        <Icon name={icon} size={20} color={colour} />
        <span style={{ flex: 1, minWidth: 0, fontSize: 14, lineHeight: "20px", color: TextColor.primary }}>{text}</span>
        {control}
      </div>
      {below ? <span style={{ fontSize: 13, lineHeight: "18px", color: Functional.danger }}>{below}</span> : null}
    </div>
  );
}
