// Deleting the account from a dialog: a fresh proof of identity, then the
// deletion; after a failed server call a wrong password reads as "gone".
import { useRef, useState } from "react";

import { useAuthStore, type IdentityProof } from "@/auth";
import { Dialog } from "@/components/Dialog";
import { Spinner } from "@/components/settings-rows";
import { useAppStore } from "@/store";
import { Functional, TextColor, Typography, withAlpha } from "@/theme";
import { accentTint, themeAccent } from "@/theme/palettes";

import { deleteAccount, finishAccountDeletion } from "./deletion";
import { ReauthField } from "./ReauthField";
import { classifyDeleteError, DeleteRpcError, type DeleteOutcome } from "./rules";
import { DELETE_DIALOG_TEXT } from "./texts";

export interface DeleteAccountDialogProps {
  visible: boolean;
  onClose: () => void;
  onDeleted: () => void;
}

const BUTTON = {
  height: 44,
  padding: "0 20px",
  borderRadius: 10,
  border: 0,
  fontSize: 15,
  lineHeight: "20px",
  fontWeight: 600,
  display: "inline-flex",
  alignItems: "center",
  gap: 8,
} as const;

export function DeleteAccountDialog(props: DeleteAccountDialogProps) {
  const busyRef = useRef(false);
  return (
    <Dialog visible={props.visible} maxWidth={440} onDismiss={() => !busyRef.current && props.onClose()}>
      {/* A fresh content per opening: nothing typed survives a close. */}
      {props.visible ? <DeleteContent {...props} busyRef={busyRef} /> : null}
    </Dialog>
  );
}

function DeleteContent({ onClose, onDeleted, busyRef }: DeleteAccountDialogProps & { busyRef: React.MutableRefObject<boolean> }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const user = useAuthStore((s) => s.user);
  const t = DELETE_DIALOG_TEXT[locale];
  const accent = themeAccent(theme).primary;
  const [proof, setProof] = useState<IdentityProof | null>(null);
  const [outcome, setOutcome] = useState<DeleteOutcome | null>(null);
  const [busy, setBusyState] = useState(false);
  const rpcFailed = useRef(false);
  const setBusy = (on: boolean) => {
    busyRef.current = on;
    setBusyState(on);
  };

  const run = async () => {
    if (!proof || busyRef.current) return;
    setBusy(true);
    setOutcome(null);
    try {
      await deleteAccount(proof);
    } catch (failure) {
      setOutcome(classifyDeleteError(failure, rpcFailed.current));
      if (failure instanceof DeleteRpcError) rpcFailed.current = true;
      setBusy(false);
      return;
    }
    setBusy(false);
    onClose();
    onDeleted();
  };

  const signOut = async () => {
    if (busyRef.current) return;
    setBusy(true);
    await finishAccountDeletion();
    setBusy(false);
    onClose();
    onDeleted();
  };

  const message = outcome === "wrong" ? t.wrongPassword : outcome === "wrong-code" ? t.wrongCode : outcome === "gone" ? t.gone : outcome ? t.failed : null;
  const canDelete = proof !== null && !busy;
  return (
    <div data-delete-account-dialog="" style={{ display: "flex", flexDirection: "column", gap: 12 }}>
      <h2 style={{ ...Typography.h1, margin: 0, color: TextColor.primary }}>{t.title}</h2>
      <p style={{ margin: 0, fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{t.deleted}</p>
      <p style={{ margin: 0, fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{t.kept}</p>
      <ReauthField
        email={user?.email ?? ""}
        passwordless={user?.passwordless === true}
        disabled={busy}
        locale={locale}
        onChange={(next) => {
          setProof(next);
          setOutcome(null);
        }}
        onSubmit={() => void run()}
      />
      {message ? (
        <span role="alert" style={{ fontSize: 12, lineHeight: "16px", color: Functional.danger }}>
          {message}
        </span>
      ) : null}
      <div style={{ display: "flex", flexWrap: "wrap", justifyContent: "space-between", gap: 8 }}>
        <button type="button" disabled={busy} onClick={onClose} style={{ ...BUTTON, background: accentTint(theme), color: accent, cursor: busy ? "default" : "pointer" }}>
          {t.cancel}
        </button>
        {outcome === "gone" ? (
          <button
            type="button"
            disabled={busy}
            onClick={() => void signOut()}
            style={{ ...BUTTON, background: accentTint(theme), color: accent, opacity: busy ? 0.5 : 1, cursor: busy ? "default" : "pointer" }}
          >
            {t.signOut}
          </button>
        ) : (
          <button
            type="button"
            data-delete-submit=""
            disabled={!canDelete}
            onClick={() => void run()}
            style={{
              ...BUTTON,
              background: withAlpha(Functional.danger, 0.12),
              color: Functional.danger,
              opacity: canDelete ? 1 : 0.5,
              cursor: canDelete ? "pointer" : "default",
            }}
          >
            {busy ? <Spinner colour={Functional.danger} /> : null}
            {busy ? t.busy : t.submit}
          </button>
        )}
      </div>
    </div>
  );
}
