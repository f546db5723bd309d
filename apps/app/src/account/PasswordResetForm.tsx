// E-mail a reset code, then set a new password with it.
import { useEffect, useRef, useState } from "react";

import { Captcha, CaptchaError, normalizeResetCode, PasswordResetError, RESEND_COOLDOWN_SECONDS, useAuthStore } from "@/auth";
import { useAppStore } from "@/store";
import { TextColor, Typography } from "@/theme";

import { authFormStyles as S } from "./parts/auth-styles";
import { CredentialForm, type CredentialFormHandle } from "./parts/CredentialForm";
import { ErrorBox, Field, InfoBox, LinkButton, PasswordInput, PrimaryButton, Separator, TextInputRef } from "./parts/widgets";
import { addressProblem, cooldownLeft, resetErrorText, validateResetForm } from "./rules";
import { RESET_FORM_TEXT } from "./texts";

export function PasswordResetForm({ initialEmail, onDone, onBack }: { initialEmail: string; onDone: () => void; onBack: (email: string) => void }) {
  const locale = useAppStore((s) => s.locale);
  const t = RESET_FORM_TEXT[locale];
  const [step, setStep] = useState<"email" | "code">("email");
  const [email, setEmail] = useState(initialEmail);
  const [code, setCode] = useState("");
  const [password, setPassword] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [shown, setShown] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [info, setInfo] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const [cooldownEnd, setCooldownEnd] = useState(0);
  const [now, setNow] = useState(() => Date.now());
  const form = useRef<CredentialFormHandle>(null);
  const passwordInput = useRef<HTMLInputElement>(null);
  const confirmInput = useRef<HTMLInputElement>(null);

  const left = cooldownLeft(cooldownEnd, now);
  useEffect(() => {
    if (cooldownEnd <= Date.now()) return;
    const timer = setInterval(() => {
      const at = Date.now();
      setNow(at);
      if (at >= cooldownEnd) clearInterval(timer);
    }, 1000);
    return () => clearInterval(timer);
  }, [cooldownEnd]);

  useEffect(
    () => () => {
      void useAuthStore.getState().cancelPasswordReset();
    },
    [],
  );

  const startCooldown = (seconds: number) => {
    const at = Date.now();
    setNow(at);
    setCooldownEnd(at + seconds * 1000);
  };

  const run = async (work: () => Promise<void>) => {
    busyRef.current = true;
    setBusy(true);
    try {
      await work();
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const sendCode = async (resend: boolean) => {
    if (busyRef.current) return;
    const problem = addressProblem(email);
    if (problem) return setError(t[problem]);
    setError(null);
    setInfo(null);
    await run(async () => {
      try {
        await useAuthStore.getState().requestPasswordReset(email);
        startCooldown(RESEND_COOLDOWN_SECONDS);
        setStep("code");
        if (resend) setInfo(t.resent);
      } catch (failure) {
        if (failure instanceof CaptchaError) return;
        setError(resetErrorText(failure, t));
        if (failure instanceof PasswordResetError && failure.kind === "rate-limited") startCooldown(failure.retryAfterSeconds ?? RESEND_COOLDOWN_SECONDS);
      }
    });
  };

  const reset = async () => {
    if (busyRef.current) return;
    const problem = validateResetForm(code, password, confirmation);
    setError(problem ? t[problem] : null);
    setInfo(null);
    if (problem) return;
    await run(async () => {
      try {
        await useAuthStore.getState().resetPassword(email, normalizeResetCode(code), password);
        onDone();
      } catch (failure) {
        if (!(failure instanceof CaptchaError)) setError(resetErrorText(failure, t));
      }
    });
  };

  const enterTo = (next: () => void) => (e: React.KeyboardEvent) => {
    if (e.key !== "Enter") return;
    e.preventDefault();
    next();
  };

  return (
    <CredentialForm ref={form} style={S.form} onSubmit={() => void (step === "email" ? sendCode(false) : reset())}>
      <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
        <h3 style={{ ...Typography.h2, margin: 0, color: TextColor.primary }}>{t.title}</h3>
        <p style={{ ...Typography.small, margin: 0, color: TextColor.secondary }}>{step === "email" ? t.emailBody : t.codeBody(email.trim())}</p>
      </div>
      {step === "email" ? (
        <div style={S.modeForm}>
          <Field label={t.email}>
            <TextInputRef
              id="reset-email"
              type="email"
              required
              inputMode="email"
              autoCapitalize="none"
              autoCorrect="off"
              spellCheck={false}
              autoComplete="username"
              placeholder={t.emailPlaceholder}
              value={email}
              onChange={(e) => setEmail(e.target.value)}
              onKeyDown={enterTo(() => form.current?.submit())}
            />
          </Field>
        </div>
      ) : (
        <>
          <div style={S.modeForm}>
            <Field label={t.code}>
              <TextInputRef
                id="reset-code"
                required
                inputMode="numeric"
                autoComplete="one-time-code"
                placeholder={t.codePlaceholder}
                value={code}
                onChange={(e) => setCode(e.target.value)}
                onKeyDown={enterTo(() => passwordInput.current?.focus())}
              />
            </Field>
            <Separator />
            <Field label={t.newPassword}>
              <PasswordInput
                ref={passwordInput}
                id="reset-password"
                required
                autoComplete="new-password"
                placeholder={t.newPasswordPlaceholder}
                value={password}
                shown={shown}
                onToggle={() => setShown((v) => !v)}
                showLabel={t.showPassword}
                hideLabel={t.hidePassword}
                onChange={(e) => setPassword(e.target.value)}
                onKeyDown={enterTo(() => confirmInput.current?.focus())}
              />
            </Field>
            <Separator />
            <Field label={t.confirmPassword}>
              <PasswordInput
                ref={confirmInput}
                id="reset-confirm"
                required
                autoComplete="new-password"
                value={confirmation}
                shown={shown}
                eye={false}
                onToggle={() => setShown((v) => !v)}
                showLabel={t.showPassword}
                hideLabel={t.hidePassword}
                onChange={(e) => setConfirmation(e.target.value)}
                onKeyDown={enterTo(() => form.current?.submit())}
              />
            </Field>
          </div>
          <div style={{ ...S.infoBox, display: "flex", flexDirection: "column", gap: 8 }}>
            <span style={S.infoText}>{t.dataNote}</span>
            <span style={S.infoText}>{t.devicesNote}</span>
          </div>
        </>
      )}
      <Captcha />
      <PrimaryButton label={step === "email" ? t.sendCode : t.resetAction} busy={busy} onPress={() => form.current?.submit()} />
      <ErrorBox text={error} />
      <InfoBox text={info} />
      {step === "email" ? (
        <LinkButton
          label={t.haveCode}
          onPress={() => {
            const problem = addressProblem(email);
            if (problem) return setError(t[problem]);
            setError(null);
            setStep("code");
          }}
        />
      ) : (
        <LinkButton label={left > 0 ? t.resendIn(left) : t.resend} disabled={busy || left > 0} onPress={() => void sendCode(true)} />
      )}
      <LinkButton label={t.backToSignIn} disabled={busy} onPress={() => onBack(email)} />
    </CredentialForm>
  );
}
