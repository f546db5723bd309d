// The help sheet: every shortcut of the table, by group, in three columns.
import { Fragment } from "react";

import { bindingParts, GROUP_COLUMNS, SHORTCUTS, type Binding } from "@/commands/bindings";
import { commandById } from "@/commands/registry";
import type { CommandGroup } from "@/commands/registry";
import { Dialog } from "@/components/Dialog";
import { Icon } from "@/components/Icon";
import { useUiScale } from "@/components/zoom";
import type { Locale } from "@/lib/languages";
import { IS_MAC } from "@/lib/platform";
import { useAppStore } from "@/store";
import { Border, Surface, TextColor, Typography } from "@/theme";

import { useShortcutsHelp } from "@/commands/open-layers";
import { SHORTCUT_UI } from "./texts";

const OWN = { "data-shortcuts-own": "" };

function KeyCap({ text }: { text: string }) {
  return (
    <span
      style={{
        minWidth: 22,
        height: 22,
        boxSizing: "border-box",
        padding: "0 6px",
        borderRadius: 5,
        background: Surface.canvas,
        border: `0.5px solid ${Border.hairline}`,
        display: "inline-flex",
        alignItems: "center",
        justifyContent: "center",
        ...Typography.caption,
        fontWeight: 600,
        color: TextColor.primary,
      }}
    >
      {text}
    </span>
  );
}

function Keys({ binding, then, locale }: { binding: Binding; then: string; locale: Locale }) {
  const parts = bindingParts(binding, IS_MAC, locale);
  if (binding.steps.length > 1) {
    return (
      <>
        {parts.map((p, i) => (
          <Fragment key={i}>
            {i > 0 ? <span style={{ ...Typography.caption, color: TextColor.secondary }}>{then}</span> : null}
            <KeyCap text={p} />
          </Fragment>
        ))}
      </>
    );
  }
  return <KeyCap text={parts.join(IS_MAC ? "" : "+")} />;
}

export function ShortcutsSheet() {
  const open = useShortcutsHelp((s) => s.open);
  const setOpen = useShortcutsHelp((s) => s.setOpen);
  const locale = useAppStore((s) => s.locale);
  const scale = useUiScale();
  const t = SHORTCUT_UI[locale];
  const close = () => setOpen(false);
  const hint = (g: CommandGroup) => (g === "go" ? t.hints.go : g === "schedule" ? t.hints.schedule : null);
  const maxHeight = typeof window === "undefined" ? 600 : Math.round((0.9 * window.innerHeight) / scale);
  return (
    <Dialog visible={open} onDismiss={close} maxWidth={960} maxHeight={maxHeight} label={t.title}>
      <div data-shortcuts-sheet="" style={{ maxHeight, overflowY: "auto", padding: 20, display: "flex", flexDirection: "column", gap: 20, boxSizing: "border-box" }}>
        <div {...OWN} style={{ display: "flex", alignItems: "center", justifyContent: "space-between" }}>
          <div style={{ ...Typography.h1, color: TextColor.primary }}>{t.title}</div>
          <button
            type="button"
            aria-label={t.close}
            onClick={close}
            style={{
              width: 32,
              height: 32,
              border: 0,
              borderRadius: 8,
              background: "transparent",
              cursor: "pointer",
              display: "flex",
              alignItems: "center",
              justifyContent: "center",
            }}
          >
            <Icon name="close" size={20} color={TextColor.secondary} />
          </button>
        </div>
        <div style={{ display: "flex", flexWrap: "wrap", gap: 24 }}>
          {GROUP_COLUMNS.map((groups, ci) => (
            <div key={ci} style={{ flex: "1 1 260px", display: "flex", flexDirection: "column", gap: 20 }}>
              {groups.map((g) => (
                <section key={g} data-shortcut-group={g} style={{ display: "flex", flexDirection: "column", gap: 8 }}>
                  <div style={{ ...Typography.h3, color: TextColor.primary }}>{t.groups[g]}</div>
                  {hint(g) ? <div style={{ ...Typography.small, color: TextColor.secondary, marginTop: -4 }}>{hint(g)}</div> : null}
                  {SHORTCUTS.filter((s) => s.group === g).map((s) => (
                    <div key={s.id} data-shortcut-row={s.id} style={{ display: "flex", alignItems: "center", justifyContent: "space-between", gap: 12, minHeight: 28 }}>
                      <span style={{ ...Typography.small, color: TextColor.primary }}>{commandById(s.id)?.label[locale]}</span>
                      <span style={{ display: "flex", alignItems: "center", gap: 4, flexShrink: 0 }}>
                        {s.keys.map((b, i) => (
                          <Fragment key={i}>
                            {i > 0 ? <span style={{ ...Typography.caption, color: TextColor.secondary, margin: "0 2px" }}>{t.or}</span> : null}
                            <Keys binding={b} then={t.then} locale={locale} />
                          </Fragment>
                        ))}
                      </span>
                    </div>
                  ))}
                </section>
              ))}
            </div>
          ))}
        </div>
        <div style={{ ...Typography.small, color: TextColor.secondary }}>{t.note}</div>
      </div>
    </Dialog>
  );
}
