// The floating update card: what the update flow has found or is doing, with
// the one button that moves it on.
import { useAppStore } from "@/store";
import { Functional, Surface, TextColor, themeAccent } from "@/theme";
import { Icon } from "@/components/Icon";

import { useUpdateChecks } from "./checks";
import { FloatingCard, PrimaryButton } from "./parts/FloatingCard";
import { cardContent, type CardContent } from "./presentation";
import { useUpdateStore } from "./state";

type CardProps = { mobileShell: boolean; onReserve: (height: number) => void };

export function UpdateCardView({ content, failed, mobileShell, onReserve, onAction }: CardProps & { content: CardContent; failed: boolean; onAction: () => void }) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  return (
    <FloatingCard mobileShell={mobileShell} onReserve={onReserve} testId="update-card">
      <div style={{ display: "flex", alignItems: "center", gap: 12 }}>
        <Icon name={failed ? "error" : content.action?.kind === "restart" ? "restart_alt" : "system_update_alt"} size={22} color={failed ? Functional.danger : accent.primary} />
        <div style={{ flex: 1, minWidth: 0 }}>
          <div style={{ display: "flex", alignItems: "baseline", gap: 8 }}>
            <div
              aria-live="polite"
              data-testid="update-card-title"
              style={{
                flex: 1,
                minWidth: 0,
                fontSize: 14,
                fontWeight: 600,
                lineHeight: "19px",
                display: "-webkit-box",
                WebkitLineClamp: 2,
                WebkitBoxOrient: "vertical",
                overflow: "hidden",
              }}
            >
              {content.title}
            </div>
            {content.progress?.label ? (
              <span data-testid="update-card-percent" style={{ fontSize: 12, fontVariantNumeric: "tabular-nums", color: TextColor.secondary }}>
                {content.progress.label}
              </span>
            ) : null}
          </div>
          {content.subtitle ? <div style={{ marginTop: 2, fontSize: 12, lineHeight: "16px", color: TextColor.secondary }}>{content.subtitle}</div> : null}
          {content.progress ? (
            <div
              role="progressbar"
              aria-valuemin={0}
              aria-valuemax={100}
              aria-valuenow={content.progress.percent}
              data-testid="update-card-bar"
              style={{ marginTop: 8, height: 4, borderRadius: 2, background: Surface.active, overflow: "hidden" }}
            >
              <div style={{ width: `${content.progress.percent}%`, height: "100%", background: accent.primary, transition: "width 160ms linear" }} />
            </div>
          ) : null}
        </div>
        {content.action ? <PrimaryButton testId="update-card-action" label={content.action.label} onPress={onAction} accent={accent.primary} onAccent={accent.onPrimary} /> : null}
      </div>
    </FloatingCard>
  );
}

/** The card, with the flow's checks started once it is mounted. */
export function UpdateCard({ mobileShell, onReserve }: CardProps) {
  useUpdateChecks();
  const locale = useAppStore((s) => s.locale);
  const phase = useUpdateStore((s) => s.phase);
  const version = useUpdateStore((s) => s.version);
  const progress = useUpdateStore((s) => s.progress);
  const error = useUpdateStore((s) => s.error);
  const content = cardContent({ phase, version, progress, error }, locale);
  if (!content) return null;
  const onAction = () => {
    const store = useUpdateStore.getState();
    if (content.action?.kind === "restart") void store.restart();
    else void store.update();
  };
  const failed = phase === "available" && (error === "download" || error === "install");
  return <UpdateCardView content={content} failed={failed} mobileShell={mobileShell} onReserve={onReserve} onAction={onAction} />;
}
