// Sign in or create an account, with the way to the password reset.
import { motion } from "motion/react";
import { useRef, useState } from "react";

import { AuthServiceError, Captcha, CaptchaError, checkSignupEmail, isSyncConfigured, MAX_EMAIL_LENGTH, MAX_PASSWORD_LENGTH, useAuthStore } from "@/auth";
import { useBreakpoint } from "@/components/use-breakpoint";
import { useAppStore } from "@/store";

import { authFormStyles as S } from "./parts/auth-styles";
import { CredentialForm, type CredentialFormHandle } from "./parts/CredentialForm";
import { ErrorBox, Field, InfoBox, LegalAgreement, LinkButton, PasswordInput, PrimaryButton, Separator, TextInput } from "./parts/widgets";
import { PasswordResetForm } from "./PasswordResetForm";
import { authFailureText, validateAuthForm, type AuthMode } from "./rules";
import { AUTH_FORM_TEXT } from "./texts";

export interface AuthFormProps {
  initialMode?: AuthMode;
  onSignedIn?: () => void;
  onSignedUp?: (result: { needsConfirmation: boolean }) => void;
}

export function AuthForm({ initialMode = "signin", onSignedIn, onSignedUp }: AuthFormProps) {
  const locale = useAppStore((s) => s.locale);
  const googleError = useAuthStore((s) => s.googleError);
  const { isMobile } = useBreakpoint();
  const t = AUTH_FORM_TEXT[locale];
  const [mode, setMode] = useState<AuthMode>(initialMode);
  const [resetOpen, setResetOpen] = useState(false);
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [shown, setShown] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [info, setInfo] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const form = useRef<CredentialFormHandle>(null);
  const confirmInput = useRef<HTMLInputElement>(null);
  const passwordInput = useRef<HTMLInputElement>(null);
  const configured = isSyncConfigured();

  if (resetOpen) {
    return (
      <PasswordResetForm
        initialEmail={email}
        onDone={() => onSignedIn?.()}
        onBack={(address) => {
          setEmail(address);
          setResetOpen(false);
        }}
      />
    );
  }

  const clearGoogleError = () => useAuthStore.setState({ googleError: null });

  const choose = (next: AuthMode) => {
    setMode(next);
    setError(null);
    setInfo(null);
    clearGoogleError();
  };

  const submit = async () => {
    if (busyRef.current) return;
    const problem = validateAuthForm(mode, email, password, confirmation);
    setError(problem ? t[problem] : null);
    setInfo(null);
    clearGoogleError();
    if (problem) return;
    busyRef.current = true;
    setBusy(true);
    try {
      if (mode === "signup") {
        const verdict = await checkSignupEmail(email.trim());
        if (verdict === "disposable") return setError(t.emailDisposable);
        if (verdict === "undeliverable") return setError(t.emailUndeliverable);
        const result = await useAuthStore.getState().signUp(email, password);
        if (result.needsConfirmation) setInfo(t.checkEmail);
        onSignedUp?.(result);
      } else {
        await useAuthStore.getState().signIn(email, password);
        onSignedIn?.();
      }
    } catch (failure) {
      if (!(failure instanceof CaptchaError))
        setError(failure instanceof AuthServiceError ? authFailureText(failure, t) : failure instanceof Error ? failure.message : String(failure));
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const segment = (id: AuthMode, label: string) => {
    const active = mode === id;
    return (
      <button
        key={id}
        type="button"
        role="tab"
        aria-selected={active}
        data-auth-mode={id}
        onClick={() => choose(id)}
        style={{ ...S.segment, ...(isMobile ? S.segmentMobile : null), ...(active ? S.segmentActive : null) }}
      >
        <span style={{ ...S.segmentText, ...(active ? S.segmentTextActive : null) }}>{label}</span>
      </button>
    );
  };

  return (
    <CredentialForm ref={form} style={S.form} onSubmit={() => void submit()}>
      <div role="tablist" style={S.segmented}>
        {segment("signin", t.signInTab)}
        {segment("signup", t.signUpTab)}
      </div>
      <motion.div key={mode} initial={{ opacity: 0, y: 8 }} animate={{ opacity: 1, y: 0 }} transition={{ duration: 0.12 }} style={S.modeForm}>
        <Field label={t.email}>
          <TextInput
            id="auth-email"
            type="email"
            required
            inputMode="email"
            autoCapitalize="none"
            autoCorrect="off"
            spellCheck={false}
            autoComplete="username"
            placeholder={t.emailPlaceholder}
            maxLength={MAX_EMAIL_LENGTH}
            value={email}
            onChange={(e) => setEmail(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === "Enter") {
                e.preventDefault();
                passwordInput.current?.focus();
              }
            }}
          />
        </Field>
        <Separator />
        <Field label={t.password}>
          <PasswordInput
            ref={passwordInput}
            id="auth-password"
            required
            autoComplete={mode === "signup" ? "new-password" : "current-password"}
            placeholder={t.passwordPlaceholder}
            maxLength={MAX_PASSWORD_LENGTH}
            value={password}
            shown={shown}
            onToggle={() => setShown((v) => !v)}
            showLabel={t.showPassword}
            hideLabel={t.hidePassword}
            onChange={(e) => setPassword(e.target.value)}
            onKeyDown={(e) => {
              if (e.key !== "Enter") return;
              e.preventDefault();
              if (mode === "signup") confirmInput.current?.focus();
              else form.current?.submit();
            }}
          />
        </Field>
        {mode === "signup" ? (
          <>
            <Separator />
            <Field label={t.confirmPassword}>
              <PasswordInput
                ref={confirmInput}
                id="auth-confirm"
                required
                autoComplete="new-password"
                placeholder={t.confirmPassword}
                maxLength={MAX_PASSWORD_LENGTH}
                value={confirmation}
                shown={shown}
                eye={false}
                onToggle={() => setShown((v) => !v)}
                showLabel={t.showPassword}
                hideLabel={t.hidePassword}
                onChange={(e) => setConfirmation(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key !== "Enter") return;
                  e.preventDefault();
                  form.current?.submit();
                }}
              />
            </Field>
          </>
        ) : null}
      </motion.div>
      <Captcha />
      <PrimaryButton label={mode === "signup" ? t.signUpAction : t.signInAction} busy={busy} disabled={!configured} onPress={() => form.current?.submit()} />
      {mode === "signin" && configured ? <LinkButton label={t.forgotPassword} onPress={() => setResetOpen(true)} /> : null}
      {mode === "signup" ? <LegalAgreement /> : null}
      <ErrorBox text={error ?? googleError} />
      <InfoBox text={info} />
    </CredentialForm>
  );
}
