// The 52-pixel bar over the content column: sidebar toggle, Back and Forward,
// the trail, search and the create drop-down. In the desktop shell it is the
// window's drag area and tells the native side how tall it is on screen.
import { useEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { useShallow } from "zustand/react/shallow";

import { Icon } from "@/components/Icon";
import type { Locale } from "@/lib/languages";
import { hasDom, hasFinePointer } from "@/lib/platform";
import { isDesktopShell } from "@/platform/shell";
import { formatDayKeyLong } from "@/lib/texts";
import { shortcutText } from "@/commands/bindings";
import { useCommandPalette } from "@/commands/open-layers";
import { useOpenCreate, type CreateKind } from "@/commands/create";
import { useNavHistory } from "@/chrome/history";
import { seatTrafficLights } from "@/platform/commands";
import { DRAG_REGION_ATTR } from "@/platform/plugins/window";
import { useAppStore } from "@/store";
import { Border, FloatSurface, Surface, TextColor, withAlpha } from "@/theme";

import { titleBarLeftPadding } from "./chrome-rules";
import { CreateMenuList } from "./CreateMenuList";
import { DropdownLayer } from "@/components/DropdownLayer";
import { useTodayKey } from "@/components/hooks";
import { RevealView } from "@/components/Reveal";
import { buildTrail, isTodayPath } from "./trail";
import { useUiScale } from "@/components/zoom";

export const TitleBarHeight = 52;
export const TRAFFIC_LIGHT_GUTTER = 89;

const PADDING_TRANSITION = "padding-left 290ms cubic-bezier(0.4, 0, 0.2, 1)";

export const TITLE_BAR_TEXT: Readonly<Record<Locale, Readonly<Record<"search" | "create" | "toggle" | "back" | "forward", string>>>> = {
  en: { search: "Search", create: "Create", toggle: "Toggle sidebar", back: "Back", forward: "Forward" },
  ru: { search: "Поиск", create: "Создать", toggle: "Боковая панель", back: "Назад", forward: "Вперёд" },
  uk: { search: "Пошук", create: "Створити", toggle: "Бічна панель", back: "Назад", forward: "Вперед" },
  ro: { search: "Caută", create: "Creează", toggle: "Bara laterală", back: "Înapoi", forward: "Înainte" },
  de: { search: "Suchen", create: "Erstellen", toggle: "Seitenleiste", back: "Zurück", forward: "Vorwärts" },
  fr: { search: "Rechercher", create: "Créer", toggle: "Barre latérale", back: "Retour", forward: "Suivant" },
  es: { search: "Buscar", create: "Crear", toggle: "Barra lateral", back: "Atrás", forward: "Adelante" },
};

function isApplePlatform(): boolean {
  if (!hasDom || typeof navigator === "undefined") return false;
  const id = navigator.platform || navigator.userAgent || "";
  return /Mac|iPhone|iPad/.test(id);
}

function GhostButton({
  label,
  onClick,
  disabled,
  bordered,
  children,
  extra,
}: {
  label: string;
  onClick?: () => void;
  disabled?: boolean;
  bordered?: boolean;
  children: ReactNode;
  extra?: Record<string, string>;
}) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      disabled={disabled}
      onClick={onClick}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      {...extra}
      style={{
        width: 32,
        height: 32,
        flexShrink: 0,
        borderRadius: 8,
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        border: bordered ? `1px solid ${Border.hover}` : 0,
        padding: 0,
        background: hover && !disabled ? (bordered ? Surface.hover : withAlpha(TextColor.primary, 0.06)) : "transparent",
        cursor: disabled ? "default" : "pointer",
        color: TextColor.secondary,
      }}
    >
      {children}
    </button>
  );
}

function PanelGlyph() {
  return (
    <svg width={14} height={11} viewBox="0 0 14 11" aria-hidden="true">
      <rect x={0.5} y={0.5} width={13} height={10} rx={2} fill="none" stroke={TextColor.secondary} />
      <line x1={4.5} y1={0.5} x2={4.5} y2={10.5} stroke={TextColor.secondary} />
    </svg>
  );
}

function TrailView({ locale }: { locale: Locale }) {
  const { pathname } = useLocation();
  const [search] = useSearchParams();
  const navigate = useNavigate();
  const data = useAppStore(useShallow((s) => ({ goals: s.goals, tasks: s.tasks, habits: s.habits, plans: s.plans, stages: s.stages })));
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const today = useTodayKey(dayStartHour);
  const trail = useMemo(() => buildTrail(pathname, search, locale, data), [pathname, search, locale, data]);
  const inShell = isDesktopShell();
  const drag = inShell ? { [DRAG_REGION_ATTR]: "" } : {};
  const [hovered, setHovered] = useState(-1);
  const last = trail[trail.length - 1];
  return (
    <nav aria-label="trail" data-trail="" style={{ display: "flex", alignItems: "center", gap: 6, marginLeft: 6, minWidth: 0, overflow: "hidden", whiteSpace: "nowrap" }}>
      {trail.slice(0, -1).map((entry, i) => (
        <span key={`${i}-${entry.href}`} style={{ display: "flex", alignItems: "center", gap: 6, flexShrink: 0 }}>
          <a
            href={entry.href}
            onClick={(e) => {
              e.preventDefault();
              if (entry.href) void navigate(entry.href);
            }}
            onPointerEnter={() => setHovered(i)}
            onPointerLeave={() => setHovered(-1)}
            style={{ fontSize: 15, fontWeight: 500, color: hovered === i ? TextColor.primary : TextColor.secondary, textDecoration: "none" }}
          >
            {entry.label}
          </a>
          <span style={{ color: TextColor.muted, fontSize: 15 }}>/</span>
        </span>
      ))}
      <span {...drag} data-trail-current="" style={{ fontSize: 15, fontWeight: 700, color: TextColor.primary, overflow: "hidden", textOverflow: "ellipsis", minWidth: 0 }}>
        {last.label}
      </span>
      {isTodayPath(pathname) ? (
        <span {...drag} data-trail-date="" style={{ fontSize: 15, fontWeight: 500, color: TextColor.secondary, flexShrink: 0 }}>
          {formatDayKeyLong(today, locale)}
        </span>
      ) : null}
    </nav>
  );
}

function CreateDropdown({ label }: { label: string }) {
  const [open, setOpen] = useState(false);
  const openCreate = useOpenCreate();
  const anchor = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onClick = (event: MouseEvent) => {
      const owner = event.target instanceof Element ? event.target.closest("[data-chip-menu]") : null;
      if (owner?.getAttribute("data-chip-menu") !== "create") setOpen(false);
    };
    // Registered after the opening click has finished travelling, so it cannot close the menu it opened.
    const timer = setTimeout(() => window.addEventListener("click", onClick, true), 0);
    return () => {
      clearTimeout(timer);
      window.removeEventListener("click", onClick, true);
    };
  }, [open]);
  const pick = (kind: CreateKind) => {
    setOpen(false);
    openCreate(kind);
  };
  return (
    <div ref={anchor} data-chip-menu="create" style={{ position: "relative" }}>
      <GhostButton label={label} bordered onClick={() => setOpen((o) => !o)} extra={{ "aria-haspopup": "menu", "aria-expanded": String(open) }}>
        <Icon name="add" size={18} color={TextColor.secondary} />
      </GhostButton>
      {open ? (
        <DropdownLayer anchor={anchor} onClose={() => setOpen(false)}>
          <RevealView
            fromY={-4}
            fromScale={0.98}
            duration={120}
            data-create-dropdown=""
            style={{ ...FloatSurface, position: "absolute", top: 36, right: 0, minWidth: 190, padding: 4, zIndex: 50 }}
          >
            <CreateMenuList compact onPick={pick} />
          </RevealView>
        </DropdownLayer>
      ) : null}
    </div>
  );
}

export function TitleBar({ onToggle, railCollapsed }: { onToggle?: () => void; railCollapsed: boolean }) {
  const locale = useAppStore((s) => s.locale);
  const uiScale = useUiScale();
  const history = useNavHistory();
  const setPaletteOpen = useCommandPalette((s) => s.setOpen);
  const inShell = isDesktopShell();
  const apple = isApplePlatform();
  const t = TITLE_BAR_TEXT[locale];

  const [reported, setReported] = useState<number | null>(null);
  useEffect(() => {
    if (!isDesktopShell()) return;
    // The bar is 52 layout pixels; the page is zoomed, so on screen it is 52 × scale.
    const height = TitleBarHeight * uiScale;
    let current = true;
    seatTrafficLights(height).then(
      () => current && setReported(height),
      () => {
        /* the native side only stores the number; nothing to tell the user */
      },
    );
    return () => {
      current = false;
    };
  }, [uiScale]);

  const drag = inShell ? { [DRAG_REGION_ATTR]: "" } : {};
  const style: CSSProperties = {
    height: TitleBarHeight,
    flexShrink: 0,
    boxSizing: "border-box",
    display: "flex",
    alignItems: "center",
    gap: 4,
    paddingLeft: titleBarLeftPadding(inShell, railCollapsed, uiScale),
    paddingRight: 12,
    transition: PADDING_TRANSITION,
    background: Surface.canvas,
    borderBottom: `0.5px solid ${Border.hover}`,
    position: "relative",
    zIndex: 60,
  };
  return (
    <header data-title-bar="" data-reported-bar-height={reported ?? undefined} style={style}>
      {onToggle ? (
        <GhostButton label={t.toggle} onClick={onToggle} extra={{ "aria-keyshortcuts": apple ? "Meta+B" : "Control+B" }}>
          <PanelGlyph />
        </GhostButton>
      ) : null}
      <GhostButton label={t.back} disabled={!history.canGoBack} onClick={history.goBack}>
        <Icon name="chevron_left" size={18} color={history.canGoBack ? TextColor.secondary : TextColor.dim} />
      </GhostButton>
      <GhostButton label={t.forward} disabled={!history.canGoForward} onClick={history.goForward}>
        <Icon name="chevron_right" size={18} color={history.canGoForward ? TextColor.secondary : TextColor.dim} />
      </GhostButton>
      <TrailView locale={locale} />
      <div {...drag} data-title-spacer="" style={{ flex: 1, alignSelf: "stretch" }} />
      <SearchButton label={t.search} apple={apple} locale={locale} onOpen={() => setPaletteOpen(true)} />
      <CreateDropdown label={t.create} />
    </header>
  );
}

function SearchButton({ label, apple, locale, onOpen }: { label: string; apple: boolean; locale: Locale; onOpen: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={`${label}, ${apple ? "Command K" : "Control K"}`}
      onClick={onOpen}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        // The trail gives way to it: a long title ends in an ellipsis rather
        // than squeezing the search text to a few letters.
        width: 240,
        minWidth: 120,
        flexShrink: 0,
        height: 32,
        borderRadius: 8,
        border: `1px solid ${Border.hover}`,
        background: hover ? Surface.hover : "transparent",
        display: "flex",
        alignItems: "center",
        gap: 8,
        padding: "0 10px",
        cursor: "pointer",
        color: TextColor.secondary,
        fontFamily: "inherit",
      }}
    >
      <Icon name="search" size={15} color={TextColor.secondary} />
      <span style={{ fontSize: 14, flex: 1, textAlign: "left", whiteSpace: "nowrap", overflow: "hidden" }}>{label}</span>
      {hasFinePointer ? (
        <span style={{ fontSize: 11, padding: "1px 5px", borderRadius: 4, border: `1px solid ${Border.hover}`, color: TextColor.muted }}>
          {shortcutText("palette", apple, locale)}
        </span>
      ) : null}
    </button>
  );
}
