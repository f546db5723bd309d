// Small pieces the account forms share: a labelled field, the password
// field with its eye button, the primary button, the message boxes and the
// legal lines.
import { motion } from "motion/react";
import { forwardRef, type InputHTMLAttributes, type ReactNode } from "react";

import { Icon } from "@/components/Icon";
import { LEGAL_STR, PRIVACY_URL, TERMS_URL } from "@/components/legal";
import { Spinner } from "@/components/settings-rows";
import { openExternalUrl } from "@/platform/open-url";
import { useAppStore } from "@/store";
import { Functional, TextColor } from "@/theme";
import { themeAccent } from "@/theme/palettes";

import { authFormStyles as S } from "./auth-styles";

export function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label style={S.field}>
      <span style={S.label}>{label}</span>
      {children}
    </label>
  );
}

export function TextInput(props: InputHTMLAttributes<HTMLInputElement>) {
  return <input {...props} style={{ ...S.input, ...props.style }} />;
}

type PasswordInputProps = InputHTMLAttributes<HTMLInputElement> & { shown: boolean; onToggle: () => void; showLabel: string; hideLabel: string; eye?: boolean };

export const PasswordInput = forwardRef<HTMLInputElement, PasswordInputProps>(function PasswordInput({ shown, onToggle, showLabel, hideLabel, eye = true, ...props }, ref) {
  return (
    <div style={S.inputWrap}>
      <input {...props} ref={ref} type={shown ? "text" : "password"} style={S.passwordInput} />
      {eye ? (
        <button type="button" aria-label={shown ? hideLabel : showLabel} onClick={onToggle} style={S.eyeButton}>
          <Icon name={shown ? "visibility_off" : "visibility"} size={16} color={TextColor.muted} />
        </button>
      ) : null}
    </div>
  );
});

export const TextInputRef = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function TextInputRef(props, ref) {
  return <input {...props} ref={ref} style={{ ...S.input, ...props.style }} />;
});

export function Separator() {
  return <div style={S.separator} />;
}

export function PrimaryButton({ label, busy, disabled, onPress }: { label: string; busy: boolean; disabled?: boolean; onPress: () => void }) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  const off = busy || disabled;
  return (
    <button
      type="button"
      data-primary-action=""
      disabled={off}
      aria-busy={busy || undefined}
      onClick={onPress}
      style={{ ...S.primaryButton, background: accent.primary, ...(off ? S.disabled : null), cursor: off ? "default" : "pointer" }}
    >
      {busy ? <Spinner colour={accent.onPrimary} /> : null}
      <span style={{ ...S.primaryButtonText, color: accent.onPrimary }}>{label}</span>
    </button>
  );
}

export function LinkButton({ label, disabled, onPress }: { label: string; disabled?: boolean; onPress: () => void }) {
  return (
    <button type="button" disabled={disabled} onClick={onPress} style={{ ...S.linkButton, ...(disabled ? S.disabled : null), cursor: disabled ? "default" : "pointer" }}>
      {label}
    </button>
  );
}

export function ErrorBox({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <motion.div role="alert" initial={{ opacity: 0, y: 4 }} animate={{ opacity: 1, y: 0 }} transition={{ duration: 0.12 }} style={S.errorBox}>
      <Icon name="error" size={16} color={Functional.danger} />
      <span style={S.errorText}>{text}</span>
    </motion.div>
  );
}

export function InfoBox({ text }: { text: string | null }) {
  if (!text) return null;
  return (
    <div role="status" style={S.infoBox}>
      <span style={S.infoText}>{text}</span>
    </div>
  );
}

function LegalLink({ label, url, colour }: { label: string; url: string; colour: string }) {
  return (
    <a
      role="link"
      href={url}
      onClick={(e) => {
        e.preventDefault();
        openExternalUrl(url);
      }}
      style={{ color: colour, textDecoration: "underline", cursor: "pointer" }}
    >
      {label}
    </a>
  );
}

export function LegalAgreement({ google = false }: { google?: boolean }) {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const t = LEGAL_STR[locale];
  const accent = themeAccent(theme).primary;
  return (
    <p style={{ margin: 0, fontSize: 13, lineHeight: "18px", color: TextColor.secondary }}>
      {google ? t.agreeGoogleStart : t.agreeStart} <LegalLink label={t.termsLink} url={TERMS_URL} colour={accent} /> {t.agreeMid}{" "}
      <LegalLink label={t.privacyLink} url={PRIVACY_URL} colour={accent} />
    </p>
  );
}

export function LegalFooter() {
  const locale = useAppStore((s) => s.locale);
  const t = LEGAL_STR[locale];
  return (
    <p style={{ margin: 0, textAlign: "center", fontSize: 13, lineHeight: "18px", color: TextColor.secondary, whiteSpace: "pre" }}>
      <LegalLink label={t.privacy} url={PRIVACY_URL} colour={TextColor.secondary} />
      {"  ·  "}
      <LegalLink label={t.terms} url={TERMS_URL} colour={TextColor.secondary} />
    </p>
  );
}
