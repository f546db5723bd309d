// The footer every creation form ends with: Cancel on the left, the save
// button on the right, under a hairline. One layout, so the task, goal, habit
// and reward forms put their buttons where the hand expects them.
import type { CSSProperties, FocusEvent, Ref } from "react";

import { PressableScale } from "@/components/PressableScale";
import { useAppStore } from "@/store";
import { Border, Surface, TextColor, themeAccent } from "@/theme";

type DataAttributes = Record<`data-${string}`, string>;

export type FormFooterProps = {
  cancelLabel: string;
  onCancel: () => void;
  saveLabel: string;
  onSave: () => void;
  /** Drawn faded while false. */
  canSave: boolean;
  /** Refuses presses too (a form whose save explains what is missing keeps it pressable). */
  saveDisabled?: boolean;
  saveRef?: Ref<HTMLButtonElement>;
  cancelData?: DataAttributes;
  saveData?: DataAttributes;
};

export function footerButton(background: string, color: string): CSSProperties {
  return { height: 40, padding: "0 18px", borderRadius: 10, border: 0, background, color, fontFamily: "inherit", fontSize: 14, fontWeight: 600, cursor: "pointer" };
}

export function FormFooter({ cancelLabel, onCancel, saveLabel, onSave, canSave, saveDisabled, saveRef, cancelData, saveData }: FormFooterProps) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  return (
    <div
      data-form-footer=""
      style={{ display: "flex", justifyContent: "space-between", alignItems: "center", gap: 12, borderTop: `1px solid ${Border.hairline}`, paddingTop: 16, flexShrink: 0 }}
    >
      {/* Neutral rather than accent on an accent tint: that pair falls under 4:1 in the dark themes. */}
      <PressableScale type="button" {...cancelData} onClick={onCancel} style={footerButton(Surface.active, TextColor.primary)}>
        {cancelLabel}
      </PressableScale>
      <PressableScale
        type="button"
        ref={saveRef}
        {...saveData}
        disabled={saveDisabled}
        aria-disabled={!canSave}
        onClick={onSave}
        style={{ ...footerButton(accent.primary, accent.onPrimary), opacity: canSave ? 1 : 0.5, cursor: canSave ? "pointer" : "default" }}
      >
        {saveLabel}
      </PressableScale>
    </div>
  );
}

/**
 * For a form's scrolling body (onFocus): a control reached by the keyboard is
 * scrolled wholly into view, so that Tab never leaves it half under the
 * footer. Only keyboard focus: a control pressed half in view must not move
 * away from under the pointer between press and release.
 */
export function keepKeyboardFocusInView(event: FocusEvent<HTMLElement>): void {
  const el = event.target;
  if (el instanceof HTMLElement && el.matches(":focus-visible")) el.scrollIntoView({ block: "nearest" });
}
