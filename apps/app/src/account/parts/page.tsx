// The frame both account pages share: a scrolling canvas with one centred
// column of at most 560.
import type { ReactNode } from "react";

import { useBreakpoint } from "@/components/use-breakpoint";
import { Surface } from "@/theme";

export function AccountPage({ children, testId }: { children: ReactNode; testId: string }) {
  const { isMobile } = useBreakpoint();
  return (
    <div data-account-page={testId} style={{ flex: 1, minHeight: 0, overflowY: "auto", background: Surface.canvas }}>
      <div
        style={{
          boxSizing: "border-box",
          width: "100%",
          maxWidth: 560 + (isMobile ? 32 : 72),
          margin: "0 auto",
          padding: isMobile ? "28px 16px 32px" : "28px 36px 64px",
          display: "flex",
          flexDirection: "column",
          gap: 24,
        }}
      >
        {children}
      </div>
    </div>
  );
}
