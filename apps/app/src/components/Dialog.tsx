// The modal dialog: a card centred over a scrim; pressing the scrim or
// releasing Escape asks the owner to dismiss it.
import type { ReactNode } from "react";

import { Scrim } from "@/theme/palettes";
import { OverlaySurface, Surface } from "@/theme/tokens";

import { CoachScope } from "./coach";
import { ModalLayer } from "./Modal";
import { RevealView } from "./Reveal";
import { ZoomBlock } from "./zoom";

export type DialogProps = {
  visible: boolean;
  onDismiss: () => void;
  maxWidth?: number;
  maxHeight?: number;
  sheet?: boolean;
  children?: ReactNode;
  /** Accessible name of the dialog. */
  label?: string;
};

export function Dialog({ visible, onDismiss, maxWidth = 400, maxHeight, sheet, children, label }: DialogProps) {
  if (!visible) return null;
  return (
    <ModalLayer onClose={onDismiss}>
      {/* A tour step may point at a control inside; the scope's layer draws it above this dialog. */}
      <CoachScope>
        <RevealView style={{ position: "absolute", inset: 0, background: Scrim }}>
          <ZoomBlock>
            <div data-dialog-backdrop="" tabIndex={-1} onClick={onDismiss} style={{ position: "absolute", inset: 0 }} />
            <div
              style={{
                position: "absolute",
                inset: 0,
                display: "flex",
                alignItems: "center",
                justifyContent: "center",
                padding: "0 16px",
                pointerEvents: "none",
              }}
            >
              <RevealView
                fromScale={0.94}
                fromOpacity={0}
                role="dialog"
                aria-modal="true"
                aria-label={label}
                data-dialog-card=""
                style={{
                  ...OverlaySurface,
                  pointerEvents: "auto",
                  backgroundColor: sheet ? Surface.canvas : Surface.elevated,
                  width: "100%",
                  maxWidth,
                  boxSizing: "border-box",
                  ...(maxHeight === undefined ? { padding: 20, display: "flex", flexDirection: "column", gap: 16 } : { maxHeight, overflow: "hidden" }),
                }}
              >
                {children}
              </RevealView>
            </div>
          </ZoomBlock>
        </RevealView>
      </CoachScope>
    </ModalLayer>
  );
}
