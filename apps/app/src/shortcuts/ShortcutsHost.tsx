// The one keyboard listener of the app: matches each key against the
// shortcut table and runs the handler a mounted component registered.
import { useEffect, useMemo } from "react";
import { useLocation, useNavigate } from "react-router";

import { COMMANDS } from "@/commands/bindings";
import { useOpenCreate } from "@/commands/create";
import { IS_MAC, hasDom } from "@/lib/platform";
import { MODAL_ATTR } from "@/components/Modal";
import { useCommandPalette, useShortcutsHelp } from "@/commands/open-layers";
import { useAppStore } from "@/store";
import { clampUiScale } from "@/theme/tokens";

import { hasShortcutHandler, runShortcut, useShortcutHandlers, type Handlers } from "./handlers";
import { createMatcher, isTypingTarget, type MatchContext } from "./matcher";
import { ShortcutsSheet } from "./ShortcutsSheet";

export const SHORTCUTS_OWN_ATTR = "data-shortcuts-own";
export const SHORTCUTS_BLOCK_ATTR = "data-shortcuts-block";

/** What the open layers of the document mean for shortcuts. */
export function shortcutContext(target: EventTarget | null): MatchContext {
  const layers = [...document.querySelectorAll(`[${MODAL_ATTR}]`)];
  const blocked = !!document.querySelector(`[${SHORTCUTS_BLOCK_ATTR}]`);
  return {
    typing: isTypingTarget(target),
    modal: layers.length > 0 || blocked,
    foreignModal: blocked || layers.some((l) => !l.querySelector(`[${SHORTCUTS_OWN_ATTR}]`)),
    ownModal: useShortcutsHelp.getState().open ? "help" : null,
  };
}

function setUiScale(scale: number): void {
  useAppStore.getState().updateSettings({ uiScale: clampUiScale(scale) });
}

export function ShortcutsHost({ onToggleSidebar }: { onToggleSidebar?: () => void }) {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const openCreate = useOpenCreate();

  const handlers = useMemo<Handlers>(() => {
    const ctx = {
      path: pathname,
      navigate: (p: string) => void navigate(p),
      openCreate,
      uiScale: (() => {
        const s = useAppStore.getState().settings.uiScale;
        return typeof s === "number" && s > 0 ? s : 1;
      })(),
      setUiScale,
    };
    const map: Record<string, (() => void) | undefined> = {
      sidebar: onToggleSidebar,
      palette: () => {
        const palette = useCommandPalette.getState();
        if (!palette.open) useShortcutsHelp.getState().setOpen(false);
        palette.setOpen(!palette.open);
      },
      help: () => {
        const help = useShortcutsHelp.getState();
        if (!help.open) useCommandPalette.getState().setOpen(false);
        help.setOpen(!help.open);
      },
    };
    for (const c of COMMANDS) {
      if (c.when !== "app" || map[c.id] !== undefined || !c.run || c.keys.length === 0) continue;
      const run = c.run;
      // The scale is read when the key comes, so a held key keeps stepping.
      map[c.id] = () => {
        const s = useAppStore.getState().settings.uiScale;
        run({ ...ctx, uiScale: typeof s === "number" && s > 0 ? s : 1 });
      };
    }
    return map;
  }, [pathname, navigate, openCreate, onToggleSidebar]);
  useShortcutHandlers(handlers);

  useEffect(() => {
    if (!hasDom) return;
    const matcher = createMatcher({ mac: IS_MAC, isActive: hasShortcutHandler });
    const onKey = (event: KeyboardEvent) => {
      const id = matcher.handle(event, shortcutContext(event.target));
      if (!id) return;
      event.preventDefault();
      const shortcut = COMMANDS.find((c) => c.id === id);
      if (event.repeat && !shortcut?.repeat) return;
      runShortcut(id, "key");
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, []);

  return hasDom ? <ShortcutsSheet /> : null;
}
