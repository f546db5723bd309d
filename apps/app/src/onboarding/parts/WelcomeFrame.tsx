// The frame of a welcome step: the step count with a Close button above, and
// Back, Skip and Next below.
import { useState, type CSSProperties, type ReactNode } from "react";

import { useAppStore } from "@/store";
import { Border, Surface, TextColor, themeAccent, Typography } from "@/theme";

import type { WelcomeText } from "../welcome-texts";

const BUTTON: CSSProperties = {
  ...Typography.bodyMed,
  height: 40,
  padding: "0 16px",
  borderRadius: 10,
  border: 0,
  cursor: "pointer",
  whiteSpace: "nowrap",
};

export function TextButton({ children, onPress, data, style }: { children: ReactNode; onPress: () => void; data: string; style?: CSSProperties }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      {...{ [`data-welcome-${data}`]: "" }}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...BUTTON, background: hover ? Surface.hover : "transparent", color: TextColor.secondary, ...style }}
    >
      {children}
    </button>
  );
}

export function AccentButton({ children, onPress, data, style }: { children: ReactNode; onPress: () => void; data: string; style?: CSSProperties }) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      {...{ [`data-welcome-${data}`]: "" }}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{ ...BUTTON, fontWeight: 600, padding: "0 20px", background: accent.primary, color: accent.onPrimary, filter: hover ? "brightness(1.06)" : undefined, ...style }}
    >
      {children}
    </button>
  );
}

export function StepHeader({ text, closeLabel, onClose }: { text: string; closeLabel: string; onClose: () => void }) {
  return (
    <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", padding: "8px 16px 8px 24px", flexShrink: 0 }}>
      <span data-welcome-step-of="" style={{ ...Typography.smallMed, color: TextColor.secondary }}>
        {text}
      </span>
      <TextButton data="close" onPress={onClose}>
        {closeLabel}
      </TextButton>
    </div>
  );
}

export function StepFooter({ text, plainNext, onBack, onSkip, onNext }: { text: WelcomeText; plainNext: boolean; onBack: () => void; onSkip: () => void; onNext: () => void }) {
  return (
    <div style={{ display: "flex", alignItems: "center", gap: 8, padding: "12px 16px", borderTop: `0.5px solid ${Border.hairline}`, flexShrink: 0 }}>
      <TextButton data="back" onPress={onBack}>
        {text.back}
      </TextButton>
      <div style={{ flex: 1 }} />
      <TextButton data="skip" onPress={onSkip}>
        {text.skip}
      </TextButton>
      {plainNext ? (
        <TextButton data="next" onPress={onNext} style={{ color: TextColor.primary }}>
          {text.next}
        </TextButton>
      ) : (
        <AccentButton data="next" onPress={onNext}>
          {text.next}
        </AccentButton>
      )}
    </div>
  );
}
