// The planner data on this device as a whole: the folder of the database,
// JSON export (optionally password-protected), import and delete-all.
//
// Import, delete-all and the folder buttons each rewrite or move the whole
// database; two of them interleaved would leave a mix of both. One busy flag
// guards them all, set before the first await, so a second press while one
// runs is ignored.
import { useEffect, useRef, useState } from "react";

import { Toggle } from "@/components/controls";
import { Dialog } from "@/components/Dialog";
import { RowButton, SettingRow, SettingsGroup, SettingsSection } from "@/components/settings-rows";
import { useAuthStore } from "@/auth";
import { chooseDataDir, clearCustomDataDir, DEFAULT_DATA_DIR_NAME, getCurrentDataFilePath, getCustomDataDir } from "@/db/data-dir";
import { exportToJsonFile, ImportFileTooLargeError, importFromJsonFile, type ImportFile } from "@/db/json-files";
import { flushDb } from "@/db/persist";
import { dbRelocate } from "@/platform/commands";
import { isDesktopShell } from "@/platform/shell";
import { useAppStore } from "@/store";
import { canExportProtected, DamagedExportError, decryptExport, encryptExport, InvalidExportFormatError, isEncryptedExportValue, MIN_EXPORT_PASSWORD_LEN } from "@/sync";
import { accentTint, themeAccent } from "@/theme/palettes";
import { Border, Fonts, Functional, Surface, TextColor, Typography, withAlpha } from "@/theme";

import { exportFileName, importNotice } from "../rules";
import { SETTINGS_COPY } from "../texts";

type Notify = (text: string) => void;

const signedIn = () => useAuthStore.getState().status === "signed-in";

/**
 * One flag for the section's whole-data operations: `run` starts `work` only
 * when none is running and clears the flag when it settles.
 */
export function useBusyGuard(): { busy: boolean; run: (work: () => Promise<void>) => void } {
  const flag = useRef(false);
  const [busy, setBusy] = useState(false);
  const run = (work: () => Promise<void>) => {
    if (flag.current) return;
    flag.current = true;
    setBusy(true);
    void work()
      .catch((error: unknown) => console.error("[settings] data operation failed", error))
      .finally(() => {
        flag.current = false;
        setBusy(false);
      });
  };
  return { busy, run };
}

export function DataSection({ notify }: { notify: Notify }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const t = SETTINGS_COPY[locale];
  const desktop = isDesktopShell();
  const { busy, run } = useBusyGuard();

  // The chosen folder as the row shows it; null is the default folder, named in the current language.
  const [shownDir, setShownDir] = useState(getCustomDataDir);
  const dataDirLabel = shownDir ?? DEFAULT_DATA_DIR_NAME[locale];
  const [dataFilePath, setDataFilePath] = useState("");
  const [customDir, setCustomDir] = useState(getCustomDataDir);
  const [exportOpen, setExportOpen] = useState(false);
  const [protectExport, setProtectExport] = useState(false);
  const [exportPassword, setExportPassword] = useState("");
  const [exporting, setExporting] = useState(false);
  const [pendingImport, setPendingImport] = useState<string | null>(null);
  const [importPassword, setImportPassword] = useState("");
  const [importError, setImportError] = useState<null | "invalid-format" | "wrong-password" | "damaged">(null);
  const [unlocking, setUnlocking] = useState(false);
  const [resetConfirmOpen, setResetConfirmOpen] = useState(false);
  // Said in a notice that stays: what to free takes longer to read than a toast lasts.
  const [storageFullOpen, setStorageFullOpen] = useState(false);
  const live = useRef(true);

  useEffect(() => {
    live.current = true;
    if (desktop)
      getCurrentDataFilePath()
        .then((p) => live.current && setDataFilePath(p))
        .catch(() => undefined);
    return () => {
      live.current = false;
    };
  }, [desktop]);

  const exportAllowed = !protectExport || canExportProtected(exportPassword);

  const choose = () =>
    run(async () => {
      // What memory holds must be on disk before the file moves; and when the
      // folder already held a database that the shell adopted, memory must
      // follow the file now open, not write its old contents into it.
      await flushDb();
      let dir: string | null;
      try {
        dir = await chooseDataDir();
      } catch (error) {
        console.error("[settings] moving the database failed", error);
        notify(t.writeFailed);
        return;
      }
      if (dir === null) return notify(t.pickCancelled);
      await useAppStore.getState().hydrate();
      if (!live.current) return;
      setShownDir(dir);
      setCustomDir(getCustomDataDir());
      setDataFilePath(await getCurrentDataFilePath().catch(() => dir));
      notify(t.folder(dir));
    });

  const backToDefault = () =>
    run(async () => {
      await flushDb();
      try {
        await dbRelocate(null);
      } catch (error) {
        console.error("[settings] moving the database back to the default folder failed", error);
        notify(t.writeFailed);
        return;
      }
      clearCustomDataDir();
      await useAppStore.getState().hydrate();
      if (!live.current) return;
      setCustomDir(null);
      setShownDir(null);
      const path = await getCurrentDataFilePath().catch(() => null);
      if (path !== null) setDataFilePath(path);
      notify(t.resetToDefaultFolder);
    });

  const openExport = () => {
    setProtectExport(false);
    setExportPassword("");
    setExportOpen(true);
  };

  const doExport = async () => {
    if (exporting || !exportAllowed) return;
    setExporting(true);
    try {
      const state = useAppStore.getState();
      // The plain file is written while it is built; the protected one is encrypted whole.
      const text = protectExport ? await encryptExport(state.exportState(), exportPassword) : state.exportPieces();
      const name = exportFileName(new Date(), useAppStore.getState().settings.dayStartHour, protectExport);
      const saved = await exportToJsonFile(text, name);
      setExportOpen(false);
      setExportPassword("");
      notify(saved ? t.exported : t.exportFailed);
    } catch (error) {
      console.error("[settings] export failed", error);
      notify(t.exportFailed);
    } finally {
      setExporting(false);
    }
  };

  const report = (result: string) => {
    const notice = importNotice(result);
    if (notice === "importStorageFull") setStorageFullOpen(true);
    else notify(t[notice]);
  };

  const startImport = () => {
    if (signedIn()) return notify(t.signOutFirst);
    run(async () => {
      let file: ImportFile | null;
      try {
        file = await importFromJsonFile();
      } catch (error) {
        console.warn("[settings] import read failed", error);
        notify(error instanceof ImportFileTooLargeError ? t.importTooLarge : t.invalidFile);
        return;
      }
      if (file === null) return;
      if (!file.json) return report("invalid");
      if (isEncryptedExportValue(file.value)) {
        setPendingImport(JSON.stringify(file.value));
        setImportPassword("");
        setImportError(null);
        return;
      }
      report(await useAppStore.getState().importDocument(file.value));
    });
  };

  const closePasswordDialog = () => {
    setPendingImport(null);
    setImportPassword("");
    setImportError(null);
  };

  const unlock = () => {
    const text = pendingImport;
    if (text === null || unlocking) return;
    if (signedIn()) {
      closePasswordDialog();
      return notify(t.signOutFirst);
    }
    run(async () => {
      setUnlocking(true);
      let plain: string;
      try {
        plain = await decryptExport(text, importPassword);
      } catch (error) {
        setImportError(error instanceof InvalidExportFormatError ? "invalid-format" : error instanceof DamagedExportError ? "damaged" : "wrong-password");
        setUnlocking(false);
        return;
      }
      closePasswordDialog();
      setUnlocking(false);
      report(await useAppStore.getState().importState(plain));
    });
  };

  const askReset = () => {
    if (signedIn()) return notify(t.signOutFirst);
    setResetConfirmOpen(true);
  };

  const confirmReset = () => {
    setResetConfirmOpen(false);
    if (signedIn()) return notify(t.signOutFirst);
    run(async () => {
      const ok = await useAppStore.getState().resetAll();
      if (!ok) return notify(t.writeFailed);
      try {
        const { useAgentStore } = await import("@/agent");
        const agent = useAgentStore.getState();
        agent.newConversation();
        await agent.init();
      } catch (error) {
        console.error("[settings] the agent did not reload after the reset", error);
      }
      notify(t.dataReset);
    });
  };

  const accent = themeAccent(theme);
  return (
    <SettingsSection title={t.data}>
      {desktop ? (
        <SettingsGroup>
          <SettingRow
            title={t.dataFolder}
            desc={dataDirLabel}
            control={
              <div style={{ display: "flex", gap: 8 }}>
                <RowButton label={t.choose} onPress={choose} disabled={busy} />
                {customDir ? <RowButton label={t.reset} onPress={backToDefault} disabled={busy} /> : null}
              </div>
            }
          >
            {dataFilePath ? (
              <div
                data-data-file=""
                title={dataFilePath}
                style={{
                  ...Typography.caption,
                  fontFamily: Fonts.mono,
                  color: TextColor.secondary,
                  marginTop: 6,
                  whiteSpace: "nowrap",
                  overflow: "hidden",
                  textOverflow: "ellipsis",
                }}
              >
                {dataFilePath}
              </div>
            ) : null}
            <div style={{ ...Typography.caption, color: TextColor.muted, marginTop: 4 }}>{t.hintDesktop}</div>
          </SettingRow>
        </SettingsGroup>
      ) : null}
      <SettingsGroup>
        <div style={{ display: "flex", flexWrap: "wrap", gap: 8, padding: "12px 16px" }}>
          <RowButton label={t.exportJson} onPress={openExport} />
          <RowButton label={t.import} onPress={startImport} disabled={busy} />
          <RowButton label={t.resetData} onPress={askReset} disabled={busy} tone="danger" />
        </div>
      </SettingsGroup>

      <Dialog visible={exportOpen} onDismiss={() => setExportOpen(false)} label={t.exportJson}>
        <DialogTitle text={t.exportJson} />
        <DialogText text={t.exportModalDesc} />
        <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12 }}>
          <span style={{ ...Typography.body, color: TextColor.primary }}>{t.protectWithPassword}</span>
          <Toggle value={protectExport} onValueChange={setProtectExport} accent={accent.primary} label={t.protectWithPassword} />
        </div>
        {protectExport ? (
          <>
            <PasswordField value={exportPassword} onChange={setExportPassword} placeholder={t.passwordPlaceholder} label={t.protectWithPassword} />
            {!exportAllowed ? <span style={{ ...Typography.caption, color: Functional.danger }}>{t.exportPasswordTooShort(MIN_EXPORT_PASSWORD_LEN)}</span> : null}
          </>
        ) : null}
        <DialogFooter>
          <FooterButton label={t.cancel} onPress={() => setExportOpen(false)} tone="cancel" theme={theme} />
          <FooterButton label={t.exportAction} onPress={() => void doExport()} disabled={!exportAllowed || exporting} busy={exporting} theme={theme} />
        </DialogFooter>
      </Dialog>

      <Dialog visible={pendingImport !== null} onDismiss={closePasswordDialog} label={t.importPasswordTitle}>
        <DialogTitle text={t.importPasswordTitle} />
        <DialogText
          text={
            importError === "invalid-format"
              ? t.invalidExportFormat
              : importError === "damaged"
                ? t.damagedExport
                : importError === "wrong-password"
                  ? t.wrongPassword
                  : t.importPasswordDesc
          }
          danger={importError !== null}
        />
        <PasswordField
          value={importPassword}
          onChange={(v) => {
            setImportPassword(v);
            setImportError(null);
          }}
          placeholder={t.passwordPlaceholder}
          label={t.importPasswordTitle}
          onSubmit={unlock}
        />
        <DialogFooter>
          <FooterButton label={t.cancel} onPress={closePasswordDialog} tone="cancel" theme={theme} />
          <FooterButton label={t.unlock} onPress={unlock} disabled={unlocking} busy={unlocking} theme={theme} />
        </DialogFooter>
      </Dialog>

      <Dialog visible={storageFullOpen} onDismiss={() => setStorageFullOpen(false)} label={t.importStorageFullTitle}>
        <div data-import-storage-full="" style={{ display: "contents" }}>
          <DialogTitle text={t.importStorageFullTitle} />
          <DialogText text={t.importStorageFull} />
        </div>
        <DialogFooter>
          <FooterButton label={t.importStorageFullOk} onPress={() => setStorageFullOpen(false)} theme={theme} />
        </DialogFooter>
      </Dialog>

      <Dialog visible={resetConfirmOpen} onDismiss={() => setResetConfirmOpen(false)} label={t.confirmResetTitle}>
        <DialogTitle text={t.confirmResetTitle} />
        <DialogText text={t.confirmResetDesc} />
        <DialogFooter>
          <FooterButton label={t.cancel} onPress={() => setResetConfirmOpen(false)} tone="cancel" theme={theme} />
          <FooterButton label={t.delete} onPress={confirmReset} tone="danger" theme={theme} />
        </DialogFooter>
      </Dialog>
    </SettingsSection>
  );
}

function DialogTitle({ text }: { text: string }) {
  return <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0 }}>{text}</h2>;
}

function DialogText({ text, danger }: { text: string; danger?: boolean }) {
  return <p style={{ ...Typography.body, color: danger ? Functional.danger : TextColor.secondary, margin: 0 }}>{text}</p>;
}

function DialogFooter({ children }: { children: React.ReactNode }) {
  return <div style={{ display: "flex", justifyContent: "flex-end", gap: 8 }}>{children}</div>;
}

function PasswordField({
  value,
  onChange,
  placeholder,
  label,
  onSubmit,
}: {
  value: string;
  onChange: (v: string) => void;
  placeholder: string;
  label: string;
  onSubmit?: () => void;
}) {
  return (
    <input
      type="password"
      autoFocus
      data-autofocus=""
      aria-label={label}
      value={value}
      placeholder={placeholder}
      onChange={(e) => onChange(e.target.value)}
      onKeyDown={(e) => {
        if (e.key === "Enter") onSubmit?.();
      }}
      style={{
        height: 40,
        boxSizing: "border-box",
        padding: "0 12px",
        border: `1px solid ${Border.hairline}`,
        borderRadius: 10,
        background: Surface.canvas,
        color: TextColor.primary,
        fontSize: 15,
        outline: "none",
      }}
    />
  );
}

function FooterButton({
  label,
  onPress,
  disabled,
  busy,
  tone = "primary",
  theme,
}: {
  label: string;
  onPress: () => void;
  disabled?: boolean;
  busy?: boolean;
  tone?: "primary" | "cancel" | "danger";
  theme: unknown;
}) {
  const accent = themeAccent(theme);
  const look =
    tone === "cancel"
      ? { background: accentTint(theme), color: accent.primary }
      : tone === "danger"
        ? { background: withAlpha(Functional.danger, 0.12), color: Functional.danger }
        : { background: accent.primary, color: accent.onPrimary };
  return (
    <button
      type="button"
      onClick={onPress}
      disabled={disabled}
      aria-busy={busy || undefined}
      style={{
        ...look,
        height: 38,
        minWidth: 84,
        padding: "0 16px",
        border: 0,
        borderRadius: 10,
        fontSize: 15,
        fontWeight: 600,
        cursor: disabled ? "default" : "pointer",
        opacity: disabled && !busy ? 0.5 : 1,
      }}
    >
      {busy ? "\u2026" : label}
    </button>
  );
}
