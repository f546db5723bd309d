// The list of create kinds, ordered for the current screen.
import { useState } from "react";
import { useLocation } from "react-router";

import { Icon } from "@/components/Icon";
import { createKindLabel, createMenuOrder, CREATE_ICON, type CreateKind } from "@/commands/create";
import { themeAccent } from "@/theme/palettes";
import { Surface, TextColor } from "@/theme";
import { useAppStore } from "@/store";

export function CreateMenuList({ onPick, compact = false }: { onPick: (kind: CreateKind) => void; compact?: boolean }) {
  const { pathname } = useLocation();
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme).primary;
  const [hover, setHover] = useState<CreateKind | null>(null);
  return (
    <div role="menu" style={{ display: "flex", flexDirection: "column" }}>
      {createMenuOrder(pathname).map((kind) => {
        const label = createKindLabel(kind, locale);
        return (
          <button
            key={kind}
            type="button"
            role="menuitem"
            aria-label={label}
            data-create-kind={kind}
            onClick={() => onPick(kind)}
            onPointerEnter={() => setHover(kind)}
            onPointerLeave={() => setHover((h) => (h === kind ? null : h))}
            style={{
              display: "flex",
              alignItems: "center",
              gap: compact ? 10 : 14,
              height: compact ? 34 : 52,
              padding: `0 ${compact ? 10 : 12}px`,
              borderRadius: compact ? 8 : 10,
              border: 0,
              background: hover === kind ? Surface.hover : "transparent",
              color: TextColor.primary,
              cursor: "pointer",
              textAlign: "left",
              fontSize: compact ? 14 : 16,
              lineHeight: `${compact ? 20 : 22}px`,
              fontWeight: 500,
              fontFamily: "inherit",
            }}
          >
            <Icon name={CREATE_ICON[kind]} size={compact ? 18 : 24} color={accent} />
            <span>{label}</span>
          </button>
        );
      })}
    </div>
  );
}
