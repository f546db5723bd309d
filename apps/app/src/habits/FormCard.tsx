// The card a creation or edit form sits in: a dimming scrim, a header with a
// close button, a scrolling body and a footer with Cancel and the save
// button; and the confirmation that asks before typed text is dropped.
import type { CSSProperties, ReactNode, RefCallback } from "react";

import { useCloseRequest } from "@/components/close-request";
import { CoachScope } from "@/components/coach";
import { FormFooter, keepKeyboardFocusInView } from "@/components/form-footer";
import { Icon } from "@/components/Icon";
import { ModalLayer } from "@/components/Modal";
import { PressableScale } from "@/components/PressableScale";
import { RevealView } from "@/components/Reveal";
import { useBreakpoint } from "@/components/use-breakpoint";
import { ZoomBlock } from "@/components/zoom";
import { useAppStore } from "@/store";
import { accentTint, Border, Functional, OverlaySurface, Scrim, Surface, TextColor, Typography, themeAccent, withAlpha } from "@/theme";

export type FormCardProps = {
  title: string;
  /** The close button, Cancel and a press on the scrim. */
  onCloseRequest: () => void;
  cancelLabel: string;
  saveLabel: string;
  canSave: boolean;
  onSave: () => void;
  saveRef?: RefCallback<HTMLButtonElement>;
  /** Below 768 px: at the top of the window (a creation screen) rather than centred. */
  topOnMobile?: boolean;
  children?: ReactNode;
  form: string;
};

export function FormCard({ title, onCloseRequest, cancelLabel, saveLabel, canSave, onSave, saveRef, topOnMobile, children, form }: FormCardProps) {
  const theme = useAppStore((s) => s.settings.theme);
  const { isMobile } = useBreakpoint();
  const accent = themeAccent(theme);
  const maxHeight = isMobile ? (topOnMobile ? "92%" : "82%") : "90%";
  useCloseRequest(onCloseRequest);
  return (
    <div style={{ position: "absolute", inset: 0 }}>
      <div data-form-scrim="" onClick={onCloseRequest} style={{ position: "absolute", inset: 0, background: Scrim }} />
      <div
        style={{
          position: "absolute",
          inset: 0,
          display: "flex",
          alignItems: isMobile && topOnMobile ? "flex-start" : "center",
          justifyContent: "center",
          padding: isMobile && topOnMobile ? "64px 16px 0" : "0 16px",
          pointerEvents: "none",
          boxSizing: "border-box",
        }}
      >
        <RevealView
          fromScale={0.94}
          role="dialog"
          aria-label={title}
          data-form-card={form}
          style={{
            ...OverlaySurface,
            pointerEvents: "auto",
            background: Surface.elevated,
            width: "100%",
            maxWidth: 560,
            maxHeight,
            boxSizing: "border-box",
            padding: isMobile ? 16 : 20,
            display: "flex",
            flexDirection: "column",
            gap: 16,
            minHeight: 0,
          }}
        >
          <div style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12 }}>
            <h2 style={{ ...Typography.h1, color: TextColor.primary, margin: 0 }}>{title}</h2>
            <button
              type="button"
              aria-label={cancelLabel}
              data-form-close=""
              onClick={onCloseRequest}
              style={{
                width: 30,
                height: 30,
                borderRadius: 15,
                border: 0,
                background: Surface.hover,
                cursor: "pointer",
                display: "flex",
                alignItems: "center",
                justifyContent: "center",
                padding: 0,
              }}
            >
              <Icon name="close" size={18} color={TextColor.secondary} />
            </button>
          </div>
          <div
            onFocus={keepKeyboardFocusInView}
            data-form-body=""
            style={{ flex: 1, minHeight: 0, overflowY: "auto", display: "flex", flexDirection: "column", gap: 16, margin: "0 -4px", padding: "0 4px" }}
          >
            {children}
          </div>
          <FormFooter
            cancelLabel={cancelLabel}
            onCancel={onCloseRequest}
            saveLabel={saveLabel}
            canSave={canSave}
            saveDisabled={!canSave}
            onSave={() => {
              if (canSave) onSave();
            }}
            saveRef={saveRef}
            cancelData={{ "data-form-cancel": "" }}
            saveData={{ "data-form-save": "" }}
          />
        </RevealView>
      </div>
    </div>
  );
}

export function tintButton(background: string, color: string): CSSProperties {
  return { height: 40, padding: "0 18px", borderRadius: 10, border: 0, background, color, fontFamily: "inherit", fontSize: 14, fontWeight: 600, cursor: "pointer" };
}

/** A modal form of its own layer (an overlay route already has one). */
export function FormLayer({ onClose, children }: { onClose: () => void; children: ReactNode }) {
  return (
    <ModalLayer onClose={onClose}>
      {/* A tour step may point at the form's fields; the scope's layer draws them above this layer. */}
      <CoachScope>
        <ZoomBlock>{children}</ZoomBlock>
      </CoachScope>
    </ModalLayer>
  );
}

export type DiscardTexts = { discardTitle: string; discardSubtitle: string; keepEditing: string; discard: string };

export function DiscardConfirm({ texts, onKeep, onDiscard }: { texts: DiscardTexts; onKeep: () => void; onDiscard: () => void }) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  return (
    <ModalLayer onClose={onKeep} zIndex={1100}>
      <ZoomBlock>
        <div data-discard-scrim="" onClick={onKeep} style={{ position: "absolute", inset: 0, background: Scrim }} />
        <div style={{ position: "absolute", inset: 0, display: "flex", alignItems: "center", justifyContent: "center", padding: "0 16px", pointerEvents: "none" }}>
          <RevealView
            fromScale={0.94}
            role="alertdialog"
            aria-label={texts.discardTitle}
            data-discard=""
            style={{
              ...OverlaySurface,
              pointerEvents: "auto",
              background: Surface.elevated,
              width: "100%",
              maxWidth: 360,
              boxSizing: "border-box",
              padding: 20,
              display: "flex",
              flexDirection: "column",
              gap: 12,
            }}
          >
            <span style={{ ...Typography.h2, color: TextColor.primary }}>{texts.discardTitle}</span>
            <span style={{ ...Typography.small, color: TextColor.secondary }}>{texts.discardSubtitle}</span>
            <div style={{ display: "flex", justifyContent: "flex-end", gap: 8, marginTop: 4 }}>
              <PressableScale type="button" data-discard-keep="" onClick={onKeep} style={tintButton(accentTint(theme), accent.primary)}>
                {texts.keepEditing}
              </PressableScale>
              <PressableScale type="button" data-discard-confirm="" onClick={onDiscard} style={tintButton(withAlpha(Functional.danger, 0.12), Functional.danger)}>
                {texts.discard}
              </PressableScale>
            </div>
          </RevealView>
        </div>
      </ZoomBlock>
    </ModalLayer>
  );
}
