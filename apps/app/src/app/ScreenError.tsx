// Drawn inside the frame in place of a screen whose code did not arrive (offline
// before it was kept, a deployment that removed it) or that failed while
// drawing. The frame stays, so the user can go to another screen; Try again
// reloads, the only way to fetch a module the browser has marked as failed.
import { useEffect } from "react";
import { useRouteError } from "react-router";

import { useAppStore } from "@/store";
import { Border, Surface, TextColor, Typography } from "@/theme";

import { SCREEN_ERROR_TEXT } from "./screen-error-texts";

export function ScreenError() {
  const error = useRouteError();
  const locale = useAppStore((s) => s.locale);
  const t = SCREEN_ERROR_TEXT[locale] ?? SCREEN_ERROR_TEXT.en;
  const offline = typeof navigator !== "undefined" && navigator.onLine === false;
  useEffect(() => {
    console.error("[app] a screen could not be drawn", error);
  }, [error]);
  return (
    <div
      data-screen-error=""
      role="alert"
      style={{ flex: 1, display: "flex", flexDirection: "column", alignItems: "center", justifyContent: "center", gap: 12, padding: 32, background: Surface.canvas }}
    >
      <h2 style={{ ...Typography.h2, color: TextColor.primary, margin: 0, textAlign: "center" }}>{t.title}</h2>
      <p style={{ ...Typography.body, color: TextColor.secondary, margin: 0, textAlign: "center", maxWidth: 480 }}>{offline ? t.offline : t.failed}</p>
      <button
        type="button"
        onClick={() => window.location.reload()}
        style={{
          marginTop: 12,
          padding: "12px 20px",
          borderRadius: 14,
          border: `1px solid ${Border.hover}`,
          background: Surface.elevated,
          ...Typography.body,
          color: TextColor.primary,
          cursor: "pointer",
        }}
      >
        {t.tryAgain}
      </button>
    </div>
  );
}
