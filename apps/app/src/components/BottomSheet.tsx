// A panel that rises from the bottom edge, for menus on narrow windows.
import type { ReactNode } from "react";

import { Scrim } from "@/theme/palettes";
import { Border, FloatSurface, Typography, TextColor } from "@/theme";

import { ModalLayer } from "./Modal";
import { RevealView } from "./Reveal";
import { ZoomBlock } from "./zoom";

export type BottomSheetProps = { open: boolean; onClose: () => void; title?: string; children?: ReactNode };

export function BottomSheet({ open, onClose, title, children }: BottomSheetProps) {
  if (!open) return null;
  return (
    <ModalLayer onClose={onClose}>
      <ZoomBlock>
        <RevealView tabIndex={-1} onClick={onClose} style={{ position: "absolute", inset: 0, background: Scrim }} />
        <RevealView
          fromY={24}
          style={{
            ...FloatSurface,
            position: "absolute",
            left: 0,
            right: 0,
            bottom: 0,
            maxHeight: "85%",
            borderBottomWidth: 0,
            borderBottomLeftRadius: 0,
            borderBottomRightRadius: 0,
            paddingTop: 8,
            paddingBottom: "calc(env(safe-area-inset-bottom, 0px) + 12px)",
            display: "flex",
            flexDirection: "column",
          }}
        >
          <div style={{ alignSelf: "center", width: 36, height: 4, borderRadius: 2, background: Border.hover, marginBottom: 8 }} />
          {title ? (
            <div role="heading" aria-level={2} style={{ ...Typography.h2, color: TextColor.primary, padding: "8px 20px" }}>
              {title}
            </div>
          ) : null}
          <div style={{ overflowY: "auto", scrollbarWidth: "none" }}>{children}</div>
        </RevealView>
      </ZoomBlock>
    </ModalLayer>
  );
}
