// The bodies of the welcome's steps: account, name, spheres and reminders.
import { useState, type ReactNode } from "react";

import type { WelcomeAccountPort } from "@/app/ports";
import { BrandMark } from "@/components/BrandMark";
import { Toggle } from "@/components/controls";
import { Icon } from "@/components/Icon";
import { useAppStore } from "@/store";
import { Border, ControlFill, Functional, Radius, Sphere, Surface, TextColor, Typography } from "@/theme";

import { sphereSwitchLocked, type ReminderState } from "../steps";
import type { WelcomeText } from "../welcome-texts";
import { AccentButton, TextButton } from "./WelcomeFrame";

function Title({ children }: { children: ReactNode }) {
  return (
    <h2 data-welcome-title="" style={{ ...Typography.h1, color: TextColor.primary, margin: 0 }}>
      {children}
    </h2>
  );
}

function Paragraph({ children, small }: { children: ReactNode; small?: boolean }) {
  return <p style={{ ...(small ? Typography.small : Typography.body), color: TextColor.secondary, margin: 0 }}>{children}</p>;
}

export function AccountStep({
  text,
  first,
  account,
  email,
  onSignedIn,
  onSignedUp,
}: {
  text: WelcomeText;
  first: boolean;
  account: WelcomeAccountPort;
  email: string | null;
  onSignedIn: () => void;
  onSignedUp: (result: { needsConfirmation: boolean }) => void;
}) {
  const { AuthForm } = account;
  return (
    <>
      {email === null ? <BrandMark size={56} /> : null}
      <Title>{first ? text.nameTitle : text.accountTitle}</Title>
      {first ? <Paragraph>{text.nameBody}</Paragraph> : null}
      <Paragraph>{text.accountBody}</Paragraph>
      {email !== null ? (
        <Paragraph>{text.signedInAs(email)}</Paragraph>
      ) : (
        <>
          <AuthForm onSignedIn={onSignedIn} onSignedUp={onSignedUp} />
          <Paragraph small>{text.accountLater}</Paragraph>
        </>
      )}
    </>
  );
}

export function NameStep({ text, first, value, onChange, onSubmit }: { text: WelcomeText; first: boolean; value: string; onChange: (v: string) => void; onSubmit: () => void }) {
  const [focused, setFocused] = useState(false);
  return (
    <>
      <Title>{first ? text.nameTitle : text.namePlaceholder}</Title>
      {first ? <Paragraph>{text.nameBody}</Paragraph> : null}
      <Paragraph>{text.method}</Paragraph>
      <input
        data-welcome-name=""
        type="text"
        value={value}
        placeholder={first ? text.namePlaceholder : text.nameShort}
        aria-label={text.nameShort}
        autoComplete="nickname"
        // Password managers must leave this field alone: it is a display name, not a login.
        data-1p-ignore="true"
        data-lpignore="true"
        data-bwignore="true"
        data-form-type="other"
        onChange={(e) => onChange(e.target.value)}
        onKeyDown={(e) => {
          if (e.key === "Enter" && !e.nativeEvent.isComposing) onSubmit();
        }}
        onFocus={() => setFocused(true)}
        onBlur={() => setFocused(false)}
        style={{
          ...ControlFill,
          ...Typography.body,
          height: 44,
          boxSizing: "border-box",
          borderRadius: 10,
          padding: "0 14px",
          color: TextColor.primary,
          outline: "none",
          borderColor: focused ? "var(--morvanith-accent)" : Border.hover,
          marginTop: 8,
        }}
      />
    </>
  );
}

function sphereColour(colorKey: string): string {
  return (Sphere as Record<string, string>)[colorKey] ?? TextColor.muted;
}

export function SpheresStep({ text }: { text: WelcomeText }) {
  const spheres = useAppStore((s) => s.spheres);
  const updateSphere = useAppStore((s) => s.updateSphere);
  const flip = (id: string, archived: boolean) => {
    if (!sphereSwitchLocked(spheres, id)) updateSphere(id, { isArchived: !archived });
  };
  return (
    <>
      <Title>{text.spheresTitle}</Title>
      <Paragraph>{text.spheresBody}</Paragraph>
      <div data-welcome-spheres="" style={{ background: Surface.card, border: `0.5px solid ${Border.hairline}`, borderRadius: Radius.card, overflow: "hidden", marginTop: 8 }}>
        {spheres.map((sphere, i) => {
          const locked = sphereSwitchLocked(spheres, sphere.id);
          return (
            <div
              key={sphere.id}
              data-welcome-sphere={sphere.colorKey}
              onClick={() => flip(sphere.id, sphere.isArchived)}
              style={{
                display: "flex",
                alignItems: "center",
                gap: 12,
                minHeight: 48,
                padding: "0 14px",
                borderTop: i === 0 ? undefined : `0.5px solid ${Border.hairline}`,
                cursor: locked ? "default" : "pointer",
              }}
            >
              <span style={{ width: 10, height: 10, borderRadius: 5, background: sphereColour(sphere.colorKey), flexShrink: 0, opacity: sphere.isArchived ? 0.5 : 1 }} />
              <span style={{ ...Typography.body, flex: 1, minWidth: 0, color: sphere.isArchived ? TextColor.muted : TextColor.primary, opacity: sphere.isArchived ? 0.5 : 1 }}>
                {sphere.name}
              </span>
              {/* The row takes the press; the switch only shows the state and stops a second flip. */}
              <span onClick={(e) => e.stopPropagation()} style={{ display: "flex", opacity: locked ? 0.5 : sphere.isArchived ? 0.5 : 1 }}>
                <Toggle value={!sphere.isArchived} label={sphere.name} disabled={locked} onValueChange={() => flip(sphere.id, sphere.isArchived)} />
              </span>
            </div>
          );
        })}
      </div>
    </>
  );
}

export function RemindersStep({ text, state, onTurnOn, onNotNow }: { text: WelcomeText; state: ReminderState; onTurnOn: () => void; onNotNow: () => void }) {
  return (
    <>
      <Title>{text.remindersTitle}</Title>
      <Paragraph>{text.remindersBody}</Paragraph>
      <Paragraph>{text.remindersSettings}</Paragraph>
      {state === "asked" ? (
        <div style={{ display: "flex", gap: 8, marginTop: 8 }}>
          <AccentButton data="turn-on" onPress={onTurnOn}>
            {text.turnOn}
          </AccentButton>
          <TextButton data="not-now" onPress={onNotNow}>
            {text.notNow}
          </TextButton>
        </div>
      ) : (
        <div data-welcome-reminders={state} style={{ display: "flex", alignItems: "center", gap: 8, marginTop: 8 }}>
          <Icon name={state === "on" ? "notifications_active" : "notifications_off"} size={20} color={state === "on" ? Functional.success : TextColor.secondary} />
          <span style={{ ...Typography.bodyMed, color: state === "on" ? TextColor.primary : TextColor.secondary }}>{state === "on" ? text.remindersOn : text.remindersDenied}</span>
        </div>
      )}
    </>
  );
}
