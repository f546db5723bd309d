// Empty lists and missing records.
import { useNavigate } from "react-router";

import { Icon } from "@/components/Icon";
import type { Locale } from "@/lib/languages";
import { useAppStore } from "@/store";
import { Functional, Surface, TextColor, Typography } from "@/theme";
import { Duration } from "@/lib/motion";

import { RevealView } from "./Reveal";

export type EmptyStateProps = { icon?: string; title: string; subtitle?: string; actionLabel?: string; onAction?: () => void; accent?: string };

export function EmptyState({ icon = "inbox", title, subtitle, actionLabel, onAction, accent }: EmptyStateProps) {
  return (
    <RevealView duration={Duration.slow} style={{ display: "flex", flexDirection: "column", alignItems: "center", gap: 8, padding: "48px 24px", textAlign: "center" }}>
      <Icon name={icon} size={32} color={TextColor.dim} />
      <div style={{ ...Typography.h2, color: TextColor.secondary }}>{title}</div>
      {subtitle ? <div style={{ ...Typography.small, color: TextColor.muted, maxWidth: 360 }}>{subtitle}</div> : null}
      {actionLabel && onAction ? (
        <button
          type="button"
          onClick={onAction}
          style={{ border: 0, background: "none", cursor: "pointer", fontWeight: 600, color: accent ?? TextColor.primary, fontFamily: "inherit", fontSize: 15 }}
        >
          {actionLabel}
        </button>
      ) : null}
    </RevealView>
  );
}

export const NOT_FOUND_TEXT: Readonly<Record<Locale, { body: string; back: string }>> = {
  en: { body: "It may have been deleted here or on another device.", back: "Go back" },
  ru: { body: "Возможно, запись удалили здесь или на другом устройстве.", back: "Назад" },
  uk: { body: "Можливо, запис видалили тут або на іншому пристрої.", back: "Назад" },
  ro: { body: "Elementul a fost poate șters aici sau pe alt dispozitiv.", back: "Înapoi" },
  de: { body: "Der Eintrag wurde vielleicht hier oder auf einem anderen Gerät gelöscht.", back: "Zurück" },
  fr: { body: "Cet élément a peut-être été supprimé ici ou sur un autre appareil.", back: "Retour" },
  es: { body: "Puede que el elemento se haya borrado aquí o en otro dispositivo.", back: "Volver" },
};

export function NotFound({ title, fallback }: { title: string; fallback: string }) {
  const locale = useAppStore((s) => s.locale);
  const navigate = useNavigate();
  const text = NOT_FOUND_TEXT[locale];
  return (
    <div style={{ flex: 1, background: Surface.canvas }}>
      <EmptyState
        icon="search_off"
        title={title}
        subtitle={text.body}
        actionLabel={text.back}
        onAction={() => {
          // The router's own index tells whether there is an in-app page to return to.
          const idx = (window.history.state as { idx?: number } | null)?.idx ?? 0;
          if (idx > 0) void navigate(-1);
          else void navigate(fallback, { replace: true });
        }}
      />
    </div>
  );
}

export function SectionHeader({ title, count, tone = "neutral" }: { title: string; count?: number | string; tone?: "neutral" | "danger" }) {
  return (
    <div style={{ display: "flex", alignItems: "baseline", flexWrap: "wrap", gap: 8, padding: "0 4px" }}>
      <span style={{ ...Typography.h2, color: TextColor.primary }}>{title}</span>
      {count !== undefined ? <span style={{ fontSize: 15, fontWeight: 500, color: tone === "danger" ? Functional.danger : TextColor.secondary }}>{count}</span> : null}
    </div>
  );
}
