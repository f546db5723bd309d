// The header every screen starts with. In the phone layout the title moves
// into the top bar and the action button gives way to the bar's Create button.
import type { ReactNode } from "react";

import { useAppStore } from "@/store";
import { themeAccent } from "@/theme/palettes";
import { TextColor, Typography } from "@/theme";

import { useCoachTarget } from "./coach";
import { useIsMobileShell } from "./hooks";
import { PressableScale } from "./PressableScale";
import { TopBarTitleText, useTopBarTitle } from "./top-bar-title";

/** Publishes the screen's title to the phone layout's top bar; draws nothing in place. */
export function LargeTitle({ children, leading }: { children: string; leading?: ReactNode }) {
  const text = <TopBarTitleText>{children}</TopBarTitleText>;
  useTopBarTitle(
    leading ? (
      <div style={{ display: "flex", alignItems: "center", gap: 10, minWidth: 0 }}>
        {leading}
        {text}
      </div>
    ) : (
      text
    ),
    children,
  );
  return null;
}

export type PageAction = { label: string; onPress: () => void; coachTarget?: string };

export type PageHeaderProps = { title: string; leading?: ReactNode; action?: PageAction; right?: ReactNode; meta?: ReactNode };

export function PageHeader({ title, leading, action, right, meta }: PageHeaderProps) {
  const mobile = useIsMobileShell();
  // The phone layout has no action button; its top bar's Create button is the target there.
  const actionRef = useCoachTarget<HTMLButtonElement>(action?.coachTarget, !mobile);
  const theme = useAppStore((s) => s.settings.theme);
  if (mobile) {
    return (
      <>
        <LargeTitle leading={leading}>{title}</LargeTitle>
        {right || meta ? (
          <div style={{ display: "flex", flexDirection: "column", gap: 12, position: "relative", zIndex: 20 }}>
            {right ? <div style={{ display: "flex", flexWrap: "wrap", gap: 12 }}>{right}</div> : null}
            {meta}
          </div>
        ) : null}
      </>
    );
  }
  const accent = themeAccent(theme);
  return (
    <div data-page-header="" style={{ display: "flex", flexDirection: "column", gap: 12, position: "relative", zIndex: 20 }}>
      {/* As tall as the action button, so a title stands at the same height with or without one. */}
      <div style={{ display: "flex", flexWrap: "wrap", justifyContent: "space-between", alignItems: "center", gap: 12, minHeight: 40 }}>
        <div style={{ display: "flex", alignItems: "center", gap: 10, minWidth: 0 }}>
          {leading}
          <h1 style={{ ...Typography.display, color: TextColor.primary, margin: 0 }}>{title}</h1>
        </div>
        {right || action ? (
          <div style={{ display: "flex", alignItems: "center", gap: 12 }}>
            {right}
            {action ? (
              <PressableScale
                onClick={action.onPress}
                ref={actionRef}
                data-coach-target={action.coachTarget}
                style={{
                  height: 40,
                  padding: "0 20px",
                  borderRadius: 10,
                  border: 0,
                  background: accent.primary,
                  color: accent.onPrimary,
                  fontSize: 14,
                  fontWeight: 600,
                  cursor: "pointer",
                  fontFamily: "inherit",
                }}
              >
                {action.label}
              </PressableScale>
            ) : null}
          </div>
        ) : null}
      </div>
      {meta}
    </div>
  );
}
