// The phone layout's slim top bar: Back while there is somewhere to go back to
// inside the current tab, the title the current page publishes, and the
// Agent, Create and account buttons. The page scrolls up under it behind a
// fade in the canvas colour, so the bar needs no background of its own.
import { motion } from "motion/react";
import { useState, type CSSProperties, type ReactNode } from "react";
import { useLocation, useNavigate } from "react-router";

import { useCreateMenu, useNavHistory } from "@/chrome";
import { archiveItem, bottomItems } from "@/commands/navigation";
import { useCoachTarget } from "@/components/coach";
import { Icon } from "@/components/Icon";
import { useLayer } from "@/components/layers";
import { PressableScale } from "@/components/PressableScale";
import { MOBILE_TOP_BAR_HEIGHT, useTopBarTitleStore } from "@/components/top-bar-title";
import { Duration } from "@/lib/motion";
import { useDevicePrefs } from "@/lib/prefs";
import { isTabRoot } from "@/lib/tab-config";
import { useAppStore } from "@/store";
import { Border, FloatSurface, PALETTES, pickPalette, Shadow, Surface, TextColor, themeAccent, useOsDark } from "@/theme";

import { avatarInitial } from "./layout";
import { TOP_BAR_TEXT } from "./texts";

const TOP_INSET = "env(safe-area-inset-top, 0px)";
/** How far the fade reaches below the bar. */
const FADE_EXTENSION = 16;

/** The fade's opacity along the strip under the bar, eased so its end is not visible. */
export const FADE_CURVE: readonly (readonly [number, number])[] = [
  [0, 1],
  [0.19, 0.738],
  [0.34, 0.541],
  [0.47, 0.382],
  [0.565, 0.278],
  [0.65, 0.194],
  [0.73, 0.126],
  [0.802, 0.075],
  [0.861, 0.042],
  [0.91, 0.021],
  [0.952, 0.008],
  [0.982, 0.002],
  [1, 0],
];

function rgba(hex: string, alpha: number): string {
  const n = Number.parseInt(hex.slice(1), 16);
  return `rgba(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255}, ${alpha})`;
}

/** Solid over the bar, then fading out over the strip below it. */
export function fadeGradient(canvas: string): string {
  const stops = FADE_CURVE.map(([t, a]) => `${rgba(canvas, a)} calc(${MOBILE_TOP_BAR_HEIGHT}px + ${TOP_INSET} + ${t * FADE_EXTENSION}px)`);
  return `linear-gradient(to bottom, ${rgba(canvas, 1)} 0px, ${stops.join(", ")})`;
}

const capsule: CSSProperties = {
  display: "flex",
  alignItems: "center",
  minWidth: 38,
  minHeight: 38,
  boxSizing: "border-box",
  borderRadius: 19,
  padding: "0 2px",
  background: Surface.card,
  border: `0.5px solid ${Border.hairline}`,
  boxShadow: Shadow.control,
};

function IconButton({ label, onPress, children, ...rest }: { label: string; onPress: () => void; children: ReactNode } & Record<`data-${string}`, string>) {
  const [pressed, setPressed] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      data-hit="44"
      onClick={onPress}
      onPointerDown={() => setPressed(true)}
      onPointerUp={() => setPressed(false)}
      onPointerLeave={() => setPressed(false)}
      onPointerCancel={() => setPressed(false)}
      {...rest}
      style={{
        width: 40,
        height: 38,
        padding: 0,
        border: 0,
        background: "transparent",
        display: "flex",
        alignItems: "center",
        justifyContent: "center",
        cursor: "pointer",
        opacity: pressed ? 0.5 : 1,
      }}
    >
      {children}
    </button>
  );
}

export function MobileTopBar() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const name = useAppStore((s) => s.profile.name);
  const tabs = useDevicePrefs((s) => s.tabBar.tabs);
  const osDark = useOsDark();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const { canGoBack, goBack } = useNavHistory();
  const showCreate = useCreateMenu((s) => s.show);
  const titleKey = useTopBarTitleStore((s) => s.key);
  const titleNode = useTopBarTitleStore((s) => s.node);
  const createRef = useCoachTarget<HTMLDivElement>("create");
  const [menuOpen, setMenuOpen] = useState(false);
  const closeMenu = () => setMenuOpen(false);
  useLayer("dropdown", menuOpen, closeMenu);

  const t = TOP_BAR_TEXT[locale];
  const accent = themeAccent(theme);
  const canvas = PALETTES[pickPalette(theme, osDark)].surface.canvas;
  const back = canGoBack && !isTabRoot(pathname, tabs);
  const initial = avatarInitial(name ?? "");
  const go = (href: string) => {
    if (pathname !== href) void navigate(href);
  };

  return (
    <>
      <div
        data-top-bar-fade=""
        aria-hidden="true"
        style={{
          position: "absolute",
          top: 0,
          left: 0,
          right: 0,
          height: `calc(${MOBILE_TOP_BAR_HEIGHT + FADE_EXTENSION}px + ${TOP_INSET})`,
          background: fadeGradient(canvas),
          pointerEvents: "none",
          zIndex: 54,
        }}
      />
      <header
        data-top-bar=""
        style={{
          position: "relative",
          zIndex: 55,
          flexShrink: 0,
          boxSizing: "border-box",
          height: `calc(${MOBILE_TOP_BAR_HEIGHT}px + ${TOP_INSET})`,
          paddingTop: `calc(4px + ${TOP_INSET})`,
          paddingLeft: 8,
          paddingRight: 8,
          display: "flex",
          alignItems: "center",
          justifyContent: "space-between",
        }}
      >
        <div style={{ flex: 1, minWidth: 0, display: "flex", alignItems: "center", paddingLeft: 8, gap: 8 }}>
          {back ? (
            <div style={{ ...capsule, flexShrink: 0 }}>
              <IconButton label={t.back} onPress={goBack} data-top-bar-back="">
                <Icon name="chevron_left" size={24} color={accent.primary} />
              </IconButton>
            </div>
          ) : null}
          {titleNode ? (
            <motion.div
              key={titleKey}
              initial={{ y: 6, opacity: 0 }}
              animate={{ y: 0, opacity: 1 }}
              transition={{ duration: Duration.slow / 1000, ease: "easeOut" }}
              style={{ minWidth: 0, flex: 1, display: "flex", marginLeft: back ? 0 : 4 }}
            >
              {titleNode}
            </motion.div>
          ) : null}
        </div>
        <div style={{ display: "flex", alignItems: "center", gap: 6, flexShrink: 0 }}>
          <div style={capsule}>
            <IconButton label={t.agent} onPress={() => go("/agent")} data-top-bar-agent="">
              <Icon name="auto_awesome" size={20} color={accent.primary} />
            </IconButton>
            <div ref={createRef} data-coach-target="create">
              <IconButton label={t.create} onPress={showCreate} data-top-bar-create="">
                <Icon name="add" size={22} color={accent.primary} />
              </IconButton>
            </div>
          </div>
          <PressableScale
            scaleTo={0.92}
            aria-label={t.account}
            aria-expanded={menuOpen}
            data-top-bar-account=""
            onClick={() => setMenuOpen((o) => !o)}
            style={{ width: 44, height: 44, padding: 0, border: 0, background: "transparent", display: "flex", alignItems: "center", justifyContent: "center", cursor: "pointer" }}
          >
            <span
              style={{
                width: 34,
                height: 34,
                boxSizing: "border-box",
                borderRadius: 17,
                background: Surface.card,
                border: `0.5px solid ${Border.hairline}`,
                boxShadow: Shadow.control,
                display: "flex",
                alignItems: "center",
                justifyContent: "center",
                color: TextColor.primary,
                fontSize: 15,
                fontWeight: 600,
              }}
            >
              {initial ?? <Icon name="person" size={16} color={TextColor.secondary} />}
            </span>
          </PressableScale>
        </div>
      </header>
      {menuOpen ? (
        <>
          <motion.div
            data-account-backdrop=""
            initial={{ opacity: 0 }}
            animate={{ opacity: 1 }}
            transition={{ duration: Duration.base / 1000 }}
            onClick={closeMenu}
            style={{ position: "absolute", inset: 0, background: "rgba(0,0,0,0.2)", zIndex: 56 }}
          />
          <motion.div
            role="menu"
            data-account-menu=""
            initial={{ opacity: 0, y: -8, scale: 0.96 }}
            animate={{ opacity: 1, y: 0, scale: 1 }}
            transition={{ duration: 0.12, ease: "easeOut" }}
            style={{
              ...FloatSurface,
              position: "absolute",
              right: 16,
              top: `calc(${MOBILE_TOP_BAR_HEIGHT + 4}px + ${TOP_INSET})`,
              width: 200,
              boxSizing: "border-box",
              padding: 6,
              display: "flex",
              flexDirection: "column",
              gap: 2,
              zIndex: 57,
              transformOrigin: "top right",
            }}
          >
            {[archiveItem(locale), ...bottomItems(locale)].map((item) => (
              <PressableScale
                key={item.href}
                role="menuitem"
                scaleTo={0.97}
                data-account-item={item.href}
                onClick={() => {
                  closeMenu();
                  go(item.href);
                }}
                hoverStyle={{ background: Surface.hover }}
                style={{
                  height: 44,
                  borderRadius: 8,
                  border: 0,
                  padding: "0 10px",
                  background: "transparent",
                  display: "flex",
                  alignItems: "center",
                  gap: 10,
                  color: TextColor.primary,
                  fontSize: 15,
                  fontWeight: 500,
                  cursor: "pointer",
                  textAlign: "left",
                }}
              >
                <Icon name={item.icon} size={18} color={TextColor.secondary} />
                {item.label}
              </PressableScale>
            ))}
          </motion.div>
        </>
      ) : null}
    </>
  );
}
