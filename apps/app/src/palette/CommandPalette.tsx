// The command palette: a search box over the planner and its commands.
import { Fragment, useEffect, useMemo, useRef, useState, type ReactNode } from "react";
import { useNavigate } from "react-router";

import { ModalLayer } from "@/components/Modal";
import { Icon } from "@/components/Icon";
import { useTodayKey } from "@/components/hooks";
import { useBreakpoint } from "@/components/use-breakpoint";
import { ZoomBlock } from "@/components/zoom";
import { hasFinePointer, IS_MAC } from "@/lib/platform";
import { TITLE_MAX } from "@/rules/limits";
import { useAppStore } from "@/store";
import { Border, Fonts, Functional, OverlaySurface, Surface, TextColor, themeAccent, Typography } from "@/theme";

import { buildRows, type PaletteRow } from "./rows";
import { useCommandPalette, useShortcutsHelp } from "@/commands/open-layers";
import { PALETTE_TEXT } from "./texts";

/** The title with the first occurrence of the needle in bold, as React text (never HTML). */
export function highlighted(title: string, needle: string): ReactNode {
  if (!needle) return title;
  const i = title.toLowerCase().indexOf(needle);
  if (i < 0) return title;
  return (
    <>
      {title.slice(0, i)}
      <b style={{ fontWeight: 700 }}>{title.slice(i, i + needle.length)}</b>
      {title.slice(i + needle.length)}
    </>
  );
}

function Cap({ text, on }: { text: string; on?: string }) {
  return (
    <span
      style={{
        ...Typography.caption,
        fontWeight: 600,
        padding: "1px 6px",
        borderRadius: 5,
        border: `0.5px solid ${on ?? Border.hairline}`,
        color: on ?? TextColor.secondary,
        whiteSpace: "nowrap",
      }}
    >
      {text}
    </span>
  );
}

export function CommandPalette() {
  const open = useCommandPalette((s) => s.open);
  return open ? <PaletteCard /> : null;
}

function PaletteCard() {
  const setOpen = useCommandPalette((s) => s.setOpen);
  const navigate = useNavigate();
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const dayStartHour = useAppStore((s) => s.settings.dayStartHour);
  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const goals = useAppStore((s) => s.goals);
  const todayKey = useTodayKey(dayStartHour);
  const { tier } = useBreakpoint();
  const accent = themeAccent(theme);
  const t = PALETTE_TEXT[locale];
  const [text, setText] = useState("");
  const [selected, setSelected] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLDivElement>(null);

  const rows = useMemo(() => buildRows({ text, locale, mac: IS_MAC, todayKey, dayStartHour, tasks, habits, goals }), [text, locale, todayKey, dayStartHour, tasks, habits, goals]);
  const needle = text.trim().toLowerCase();
  const close = () => setOpen(false);

  const run = (row: PaletteRow) => {
    close();
    if (row.run.kind === "go") void navigate(row.run.path);
    else if (row.run.kind === "help") useShortcutsHelp.getState().setOpen(true);
    else useAppStore.getState().addTask({ title: row.run.title, difficulty: "medium" });
  };

  const state = useRef({ rows, selected, run });
  state.current = { rows, selected, run };

  useEffect(() => {
    input.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      const { rows: r, selected: sel, run: go } = state.current;
      // Escape is the layer stack's: one press closes the topmost layer only,
      // so the palette opened over a dialog closes alone.
      if (e.key === "ArrowDown" || e.key === "ArrowUp") {
        e.preventDefault();
        if (r.length) setSelected((sel + (e.key === "ArrowDown" ? 1 : -1) + r.length) % r.length);
      } else if (e.key === "Enter") {
        e.preventDefault();
        const mod = IS_MAC ? e.metaKey : e.ctrlKey;
        if (mod) {
          const create = r.find((x) => x.run.kind === "create");
          if (create) go(create);
        } else if (r[sel]) go(r[sel]);
      }
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
    // Reads the latest rows through the ref; installed once per opening.
  }, []); // eslint-disable-line react-hooks/exhaustive-deps

  useEffect(() => {
    list.current?.querySelector(`[data-palette-index="${selected}"]`)?.scrollIntoView?.({ block: "nearest" });
  }, [selected]);

  let lastGroup: string | null = null;
  return (
    <ModalLayer onClose={close}>
      <div data-palette-scrim="" onClick={close} style={{ position: "absolute", inset: 0, background: "rgba(0,0,0,0.22)" }} />
      <ZoomBlock style={{ pointerEvents: "none" }}>
        <div style={{ position: "absolute", inset: 0, display: "flex", justifyContent: "center", alignItems: "flex-start", padding: "12vh 16px 24px", boxSizing: "border-box" }}>
          <div
            data-palette=""
            role="dialog"
            aria-label={t.placeholder}
            onClick={(e) => e.stopPropagation()}
            style={{
              ...OverlaySurface,
              pointerEvents: "auto",
              background: Surface.elevated,
              width: "100%",
              maxWidth: 640,
              maxHeight: "100%",
              overflow: "hidden",
              display: "flex",
              flexDirection: "column",
              boxSizing: "border-box",
            }}
          >
            <div
              data-shortcuts-own=""
              style={{ height: 60, flexShrink: 0, display: "flex", alignItems: "center", gap: 12, padding: "0 16px 0 18px", borderBottom: `0.5px solid ${Border.hairline}` }}
            >
              <Icon name="search" size={20} color={TextColor.secondary} />
              <input
                ref={input}
                data-autofocus=""
                data-palette-input=""
                maxLength={TITLE_MAX}
                value={text}
                placeholder={t.placeholder}
                aria-label={t.placeholder}
                onChange={(e) => {
                  setText(e.target.value);
                  setSelected(0);
                }}
                style={{ flex: 1, minWidth: 0, border: 0, outline: "none", background: "transparent", fontSize: 20, fontFamily: Fonts.sans, color: TextColor.primary }}
              />
              {hasFinePointer ? <Cap text="esc" /> : null}
            </div>
            <div ref={list} data-palette-rows="" style={{ padding: 8, overflowY: "auto", minHeight: 0 }}>
              {rows.length === 0 ? <div style={{ ...Typography.body, color: TextColor.secondary, padding: "12px 10px" }}>{t.empty}</div> : null}
              {rows.map((row, i) => {
                const heading =
                  row.group !== lastGroup ? (
                    <div style={{ ...Typography.caption, fontWeight: 600, color: TextColor.secondary, padding: `${lastGroup === null ? 8 : 12}px 10px 4px` }}>{t[row.group]}</div>
                  ) : null;
                lastGroup = row.group;
                const on = i === selected;
                const fg = on ? accent.onPrimary : undefined;
                return (
                  <Fragment key={row.key}>
                    {heading}
                    <div
                      role="option"
                      aria-selected={on}
                      data-palette-row={row.key}
                      data-palette-index={i}
                      onMouseEnter={() => setSelected(i)}
                      onClick={() => run(row)}
                      style={{
                        minHeight: row.meta ? 48 : 44,
                        borderRadius: 9,
                        padding: "0 10px",
                        display: "flex",
                        alignItems: "center",
                        gap: 12,
                        cursor: "pointer",
                        background: on ? accent.primary : "transparent",
                      }}
                    >
                      {row.task ? (
                        <span
                          style={{
                            width: 20,
                            height: 20,
                            boxSizing: "border-box",
                            borderRadius: 10,
                            flexShrink: 0,
                            border: row.task.done ? 0 : `1.5px solid ${on ? `color-mix(in srgb, ${accent.onPrimary} 85%, transparent)` : TextColor.muted}`,
                            background: row.task.done ? Functional.success : "transparent",
                            display: "flex",
                            alignItems: "center",
                            justifyContent: "center",
                          }}
                        >
                          {row.task.done ? <Icon name="check" size={14} color="#fff" /> : null}
                        </span>
                      ) : row.symbol ? (
                        <Icon name={row.symbol} size={20} color={fg ?? accent.primary} />
                      ) : null}
                      <span style={{ flex: 1, minWidth: 0, display: "flex", flexDirection: "column" }}>
                        <span
                          style={{
                            ...Typography.body,
                            fontWeight: on ? 500 : 400,
                            color: fg ?? TextColor.primary,
                            whiteSpace: "nowrap",
                            overflow: "hidden",
                            textOverflow: "ellipsis",
                          }}
                        >
                          {row.highlight ? highlighted(row.title, needle) : row.title}
                        </span>
                        {row.meta ? (
                          <span
                            style={{
                              ...Typography.small,
                              color: on ? `color-mix(in srgb, ${accent.onPrimary} 85%, transparent)` : TextColor.secondary,
                              whiteSpace: "nowrap",
                              overflow: "hidden",
                              textOverflow: "ellipsis",
                            }}
                          >
                            {row.meta}
                            {row.due ? (
                              <>
                                {" · "}
                                <span style={{ color: row.due.overdue && !on ? Functional.danger : undefined }}>{row.due.text}</span>
                              </>
                            ) : null}
                          </span>
                        ) : null}
                      </span>
                      {row.xp !== undefined ? <span style={{ ...Typography.smallMed, color: fg ?? Functional.xpGold, whiteSpace: "nowrap" }}>+{row.xp} XP</span> : null}
                      {row.hint && hasFinePointer && tier !== "mobile" ? <Cap text={row.hint} on={fg} /> : null}
                      {row.shortcut && hasFinePointer ? <Cap text={row.shortcut} on={fg} /> : null}
                      {on && !row.shortcut && hasFinePointer ? <Icon name="keyboard_return" size={16} color={fg} /> : null}
                    </div>
                  </Fragment>
                );
              })}
            </div>
            {hasFinePointer ? (
              <div
                style={{
                  minHeight: 40,
                  flexShrink: 0,
                  display: "flex",
                  alignItems: "center",
                  gap: 16,
                  padding: "0 18px",
                  background: Surface.canvas,
                  borderTop: `0.5px solid ${Border.hairline}`,
                  ...Typography.caption,
                  color: TextColor.secondary,
                }}
              >
                <span>{t.navigate}</span>
                <span>{t.open}</span>
                <span>{t.close}</span>
              </div>
            ) : null}
          </div>
        </div>
      </ZoomBlock>
    </ModalLayer>
  );
}
