// The passphrase of extra privacy: choose one (enable), enter it (unlock) or
// confirm with it (disable). The dialog does no key work: it checks the
// fields and hands the passphrase to its caller's operation. The passphrase
// lives only in this component's state and goes nowhere else.
import { useRef, useState, type MutableRefObject, type ReactNode } from "react";

import { Checkbox } from "@/components/controls";
import { Dialog } from "@/components/Dialog";
import { Spinner } from "@/components/settings-rows";
import { useAppStore } from "@/store";
import { Border, Functional, Radius, Surface, TextColor, Typography } from "@/theme";
import { accentTint, themeAccent } from "@/theme/palettes";

import {
  canSubmit,
  MIN_PASSPHRASE_LEN,
  passphraseFailureOf,
  reduceDialogPhase,
  validatePassphraseFields,
  type DialogPhase,
  type PassphraseFailure,
  type PassphraseMode,
} from "../passphrase-rules";
import { PASSPHRASE_TEXT } from "../sync-texts";

export interface PassphraseDialogProps {
  visible: boolean;
  mode: PassphraseMode;
  onClose: () => void;
  onSubmit: (passphrase: string) => Promise<void>;
  unlockExtra?: (submitting: boolean) => ReactNode;
}

export function PassphraseDialog(props: PassphraseDialogProps) {
  const busyRef = useRef(false);
  return (
    <Dialog visible={props.visible} maxWidth={440} onDismiss={() => !busyRef.current && props.onClose()}>
      {/* Mounted only while shown, so every opening starts empty: nothing typed survives a close. */}
      {props.visible ? <PassphraseContent {...props} busyRef={busyRef} /> : null}
    </Dialog>
  );
}

const INPUT = {
  height: 44,
  padding: "0 16px",
  border: 0,
  outline: "none",
  background: "transparent",
  color: TextColor.primary,
  fontSize: 15,
  width: "100%",
  boxSizing: "border-box",
} as const;

function PassphraseContent({ mode, onClose, onSubmit, unlockExtra, busyRef }: PassphraseDialogProps & { busyRef: MutableRefObject<boolean> }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const t = PASSPHRASE_TEXT[locale];
  const m = t.modes[mode];
  const accent = themeAccent(theme);
  const [passphrase, setPassphrase] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [acknowledged, setAcknowledged] = useState(false);
  const [phase, setPhase] = useState<DialogPhase>("idle");
  const [failure, setFailure] = useState<PassphraseFailure | null>(null);
  const check = validatePassphraseFields(mode, passphrase, confirmation, acknowledged);
  const submitting = phase === "submitting";
  const ready = check.ok && canSubmit(phase);

  const edit = (set: (v: string) => void) => (e: React.ChangeEvent<HTMLInputElement>) => {
    set(e.target.value);
    setFailure(null);
    setPhase((p) => reduceDialogPhase(p, "edit"));
  };

  const submit = async () => {
    if (!canSubmit(phase) || busyRef.current || !check.ok) return;
    busyRef.current = true;
    setPhase((p) => reduceDialogPhase(p, "submit"));
    setFailure(null);
    try {
      await onSubmit(passphrase);
      setPhase((p) => reduceDialogPhase(p, "success"));
      busyRef.current = false;
      onClose();
    } catch (error) {
      setPhase((p) => reduceDialogPhase(p, "failure"));
      setFailure(passphraseFailureOf(error));
    } finally {
      busyRef.current = false;
    }
  };

  const hint = mode === "enable" && !check.ok ? (check.reason === "too-short" ? t.tooShort(MIN_PASSPHRASE_LEN) : check.reason === "mismatch" ? t.mismatch : null) : null;
  const failureText = (() => {
    switch (failure) {
      case null:
        return null;
      case "already-on":
        return t.alreadyOn;
      case "wrong":
        return t.wrongPassphrase;
      case "network":
        return t.unreachable;
      case "failed":
        return mode === "enable" ? t.enableFailed : t.actionFailed;
    }
  })();
  const noEnter = (e: React.KeyboardEvent) => {
    if (e.key === "Enter") e.preventDefault();
  };

  return (
    <div data-passphrase-dialog={mode} style={{ display: "flex", flexDirection: "column", gap: 12 }}>
      <h2 style={{ ...Typography.h1, margin: 0, color: TextColor.primary }}>{m.title}</h2>
      <p style={{ ...Typography.small, margin: 0, color: TextColor.secondary }}>{m.desc}</p>
      <div style={{ background: Surface.card, borderRadius: Radius.card, border: `1px solid ${Border.hairline}`, overflow: "hidden" }}>
        <input
          type="password"
          autoFocus
          data-autofocus=""
          data-passphrase-input=""
          aria-label={t.passwordPlaceholder}
          placeholder={t.passwordPlaceholder}
          autoComplete={mode === "enable" ? "new-password" : "current-password"}
          value={passphrase}
          readOnly={submitting}
          onChange={edit(setPassphrase)}
          onKeyDown={noEnter}
          style={INPUT}
        />
        {mode === "enable" ? (
          <>
            <div style={{ height: 1, background: Border.hairline, marginLeft: 16 }} />
            <input
              type="password"
              data-passphrase-confirm=""
              aria-label={t.confirmPlaceholder}
              placeholder={t.confirmPlaceholder}
              autoComplete="new-password"
              value={confirmation}
              readOnly={submitting}
              onChange={edit(setConfirmation)}
              onKeyDown={noEnter}
              style={INPUT}
            />
          </>
        ) : null}
      </div>
      {mode === "enable" && hint ? <span style={{ ...Typography.small, color: TextColor.secondary }}>{hint}</span> : null}
      {mode === "enable" ? (
        <div style={{ display: "flex", alignItems: "flex-start", gap: 10 }}>
          <div data-passphrase-ack="" style={{ flexShrink: 0, paddingTop: 2 }}>
            <Checkbox checked={acknowledged} size={20} label={t.ackLabel} onPress={() => !submitting && setAcknowledged((v) => !v)} />
          </div>
          <span style={{ ...Typography.small, color: TextColor.secondary }}>{t.ackLabel}</span>
        </div>
      ) : null}
      {failureText ? (
        <span role="alert" style={{ ...Typography.small, color: Functional.danger }}>
          {failureText}
        </span>
      ) : null}
      {mode === "unlock" && unlockExtra ? unlockExtra(submitting) : null}
      <div style={{ display: "flex", justifyContent: "space-between", gap: 8, marginTop: 4 }}>
        <button
          type="button"
          disabled={submitting}
          onClick={onClose}
          style={{
            height: 44,
            padding: "0 20px",
            borderRadius: 10,
            border: 0,
            background: accentTint(theme),
            color: accent.primary,
            fontSize: 15,
            fontWeight: 600,
            cursor: submitting ? "default" : "pointer",
          }}
        >
          {t.cancel}
        </button>
        <button
          type="button"
          data-passphrase-submit=""
          disabled={!ready}
          onClick={() => void submit()}
          style={{
            height: 44,
            padding: "0 20px",
            borderRadius: 10,
            border: 0,
            background: accent.primary,
            color: accent.onPrimary,
            fontSize: 15,
            fontWeight: 600,
            display: "inline-flex",
            alignItems: "center",
            gap: 8,
            opacity: ready ? 1 : 0.5,
            cursor: ready ? "pointer" : "default",
          }}
        >
          {submitting ? <Spinner colour={accent.onPrimary} /> : null}
          {submitting ? m.busy : m.submit}
        </button>
      </div>
    </div>
  );
}
