// A fresh proof of identity for destructive account actions: the password,
// or a one-time code mailed to the account.
import { useRef, useState } from "react";

import { Captcha, CaptchaError, PasswordResetError, sendReauthCode, type IdentityProof } from "@/auth";
import { RowButton } from "@/components/settings-rows";
import type { Locale } from "@/lib/languages";
import { Border, Functional, TextColor } from "@/theme";

import { authFormStyles as S } from "./parts/auth-styles";
import { Field, PasswordInput, TextInputRef } from "./parts/widgets";
import { codeProof } from "./rules";
import { REAUTH_TEXT, type ReauthText } from "./texts";

// Drawn inside cards and dialogs of the same colour, so the field keeps an outline.
const BOX = { ...S.modeForm, border: `1px solid ${Border.hairline}` };

export interface ReauthFieldProps {
  email: string;
  passwordless: boolean;
  disabled: boolean;
  locale: Locale;
  onChange: (proof: IdentityProof | null) => void;
  onSubmit: () => void;
}

function sendErrorText(failure: unknown, t: ReauthText): string {
  if (failure instanceof PasswordResetError) {
    if (failure.kind === "rate-limited") return t.rateLimited(failure.retryAfterSeconds);
    if (failure.kind === "network") return t.network;
  }
  return t.sendFailed;
}

export function ReauthField({ email, passwordless, disabled, locale, onChange, onSubmit }: ReauthFieldProps) {
  const t = REAUTH_TEXT[locale];
  const [mode, setMode] = useState<"password" | "code">(passwordless ? "code" : "password");
  const [text, setText] = useState("");
  const [sent, setSent] = useState(false);
  const [sending, setSending] = useState(false);
  const [sendError, setSendError] = useState<string | null>(null);
  const sendingRef = useRef(false);

  const edit = (next: string) => {
    setText(next);
    if (mode === "password") onChange(next !== "" ? { password: next } : null);
    else onChange(codeProof(next));
  };

  const send = async () => {
    if (sendingRef.current) return;
    sendingRef.current = true;
    setSending(true);
    setSendError(null);
    try {
      await sendReauthCode(email);
      setSent(true);
    } catch (failure) {
      if (!(failure instanceof CaptchaError)) setSendError(sendErrorText(failure, t));
    } finally {
      sendingRef.current = false;
      setSending(false);
    }
  };

  const switchMode = () => {
    setMode((m) => (m === "password" ? "code" : "password"));
    setSendError(null);
    setText("");
    onChange(null);
  };

  const onKeyDown = (e: React.KeyboardEvent) => {
    if (e.key !== "Enter") return;
    e.preventDefault();
    onSubmit();
  };

  return (
    <div style={{ display: "flex", flexDirection: "column", gap: 10 }} data-reauth-field={mode}>
      {mode === "password" ? (
        <div style={BOX}>
          <Field label={t.password}>
            <PasswordInput
              data-reauth-input=""
              autoComplete="current-password"
              placeholder={t.password}
              value={text}
              readOnly={disabled}
              shown={false}
              eye={false}
              onToggle={() => {}}
              showLabel=""
              hideLabel=""
              onChange={(e) => edit(e.target.value)}
              onKeyDown={onKeyDown}
            />
          </Field>
        </div>
      ) : (
        <>
          <span style={{ fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>{sent ? t.codeSent(email) : t.codeHint(email)}</span>
          {sent ? (
            <div style={BOX}>
              <Field label={t.code}>
                <TextInputRef
                  data-reauth-input=""
                  inputMode="numeric"
                  autoComplete="one-time-code"
                  placeholder={t.codePlaceholder}
                  value={text}
                  readOnly={disabled}
                  onChange={(e) => edit(e.target.value)}
                  onKeyDown={onKeyDown}
                />
              </Field>
            </div>
          ) : null}
          {sendError ? <span style={{ fontSize: 13, lineHeight: "18px", color: Functional.danger }}>{sendError}</span> : null}
        </>
      )}
      <Captcha />
      {mode === "code" ? (
        <div>
          <RowButton label={sent ? t.resend : t.sendCode} busy={sending} disabled={disabled} onPress={() => void send()} />
        </div>
      ) : null}
      {passwordless ? null : (
        <button
          type="button"
          disabled={disabled}
          onClick={switchMode}
          style={{
            alignSelf: "flex-start",
            background: "none",
            border: 0,
            padding: 0,
            fontSize: 13,
            lineHeight: "18px",
            color: TextColor.secondary,
            textDecoration: "underline",
            cursor: disabled ? "default" : "pointer",
            opacity: disabled ? 0.5 : 1,
          }}
        >
          {mode === "password" ? t.useCode : t.usePassword}
        </button>
      )}
    </div>
  );
}
