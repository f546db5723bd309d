// The gateway key card, the header's key toggle and the model picker.
import { useEffect, useRef, useState } from "react";

import { useCoachTarget } from "@/components/coach";
import { Dialog } from "@/components/Dialog";
import { DropdownLayer } from "@/components/DropdownLayer";
import { Icon } from "@/components/Icon";
import { useIsMobileShell } from "@/components/hooks";
import { openExternalUrl } from "@/platform/open-url";
import { useAppStore } from "@/store";
import { Border, Functional, Radius, Surface, TextColor, Typography, onDanger, withAlpha } from "@/theme";

import { GATEWAY_ORIGIN } from "../gateway";
import { fetchModels as catalogueFetch, pickDefault, validateKey as gatewayValidate, type ModelEntry } from "../models";
import { getApiKey, maskKey } from "../storage";
import { AGENT_TEXTS } from "../texts";
import { useAgentStore } from "../store";
import { SquareButton, TextButton, useAccent, useAgentText } from "./parts";

export const KEY_PAGE = `${GATEWAY_ORIGIN}/keys`;
const KEY_PREFIX = "sk-or-v1-";

export function KeySetup({ onClose, validateKey = gatewayValidate }: { onClose?: () => void; validateKey?: (key: string) => Promise<boolean> }) {
  const t = useAgentText();
  const accent = useAccent();
  const theme = useAppStore((s) => s.settings.theme);
  const keyState = useAgentStore((s) => s.keyState);
  const locale = useAppStore((s) => s.locale);
  const [typed, setTyped] = useState("");
  const [busy, setBusy] = useState(false);
  const [rejected, setRejected] = useState(false);
  const [saveError, setSaveError] = useState<string | null>(null);
  const [masked, setMasked] = useState<string | null>(null);
  const [forgetOpen, setForgetOpen] = useState(false);
  const running = useRef(false);
  const cardRef = useCoachTarget<HTMLDivElement>("agent.entry");

  useEffect(() => {
    if (keyState !== "present") return;
    let live = true;
    setMasked(null);
    void getApiKey().then(
      (key) => live && setMasked(key ? maskKey(key) : null),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [keyState]);

  const save = async () => {
    const key = typed.trim();
    if (key === "" || running.current) return;
    running.current = true;
    setBusy(true);
    setRejected(false);
    setSaveError(null);
    try {
      let accepted = false;
      try {
        accepted = await validateKey(key);
      } catch {
        accepted = false;
      }
      if (!accepted) {
        setRejected(true);
        return;
      }
      try {
        await useAgentStore.getState().saveKey(key);
      } catch (error) {
        // The reason is shown; the key itself never reaches a log or the screen.
        const text = error instanceof Error ? error.message : String(error);
        setSaveError(text.split(key).join("…"));
        return;
      }
      setTyped("");
      onClose?.();
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  const forget = () => {
    setForgetOpen(false);
    void useAgentStore
      .getState()
      .forgetKey()
      .catch(() => undefined);
    onClose?.();
  };

  const disabled = busy || typed.trim() === "";
  return (
    <div
      ref={cardRef}
      data-testid="key-setup"
      style={{
        width: "100%",
        maxWidth: 560,
        background: Surface.card,
        borderRadius: Radius.card + 4,
        padding: 20,
        display: "flex",
        flexDirection: "column",
        gap: 14,
        boxSizing: "border-box",
      }}
    >
      <div style={{ display: "flex", alignItems: "center", gap: 10 }}>
        <Icon name="key" size={22} color={accent.fill} />
        <div style={{ ...Typography.h2, color: TextColor.primary }}>{t.connect}</div>
      </div>
      {keyState === "rejected" ? (
        <div role="alert" data-testid="key-rejected" style={{ ...Typography.small, color: Functional.danger }}>
          {AGENT_TEXTS[locale]?.auth ?? AGENT_TEXTS.en.auth}
        </div>
      ) : null}
      <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{t.privacy}</p>
      {keyState === "present" ? (
        <div style={{ display: "flex", gap: 8, alignItems: "baseline" }}>
          <span style={{ ...Typography.small, color: TextColor.muted }}>{t.currentKey}</span>
          <span style={{ ...Typography.mono, color: TextColor.primary }}>{masked ?? "..."}</span>
        </div>
      ) : null}
      <input
        type="password"
        aria-label={t.keyLabel}
        placeholder={`${KEY_PREFIX}...`}
        autoCapitalize="off"
        autoCorrect="off"
        spellCheck={false}
        autoComplete="off"
        value={typed}
        onChange={(e) => {
          setTyped(e.target.value);
          setRejected(false);
          setSaveError(null);
        }}
        style={{
          height: 44,
          borderRadius: 10,
          border: `1px solid ${Border.hairline}`,
          padding: "0 12px",
          font: "inherit",
          fontSize: 15,
          color: TextColor.primary,
          background: Surface.canvas,
        }}
      />
      {rejected ? <div style={{ ...Typography.small, color: Functional.danger }}>{t.rejected}</div> : null}
      {saveError ? (
        <div role="alert" style={{ ...Typography.small, color: Functional.danger }}>
          {saveError}
        </div>
      ) : null}
      <TextButton tone="accent" disabled={disabled} onClick={() => void save()}>
        {busy ? t.checking : t.saveKey}
      </TextButton>
      {keyState === "present" ? (
        <div style={{ display: "flex", gap: 8 }}>
          <TextButton tone="tint" style={{ flex: 1 }} onClick={() => onClose?.()}>
            {t.cancel}
          </TextButton>
          <TextButton tone="tint" style={{ flex: 1, color: Functional.danger, background: withAlpha(Functional.danger, 0.1) }} onClick={() => setForgetOpen(true)}>
            {t.forgetKey}
          </TextButton>
        </div>
      ) : null}
      <button
        type="button"
        onClick={() => openExternalUrl(KEY_PAGE)}
        style={{ alignSelf: "flex-start", border: 0, background: "none", padding: 0, color: accent.fill, font: "inherit", ...Typography.smallMed, cursor: "pointer" }}
      >
        {t.getKeyAt} {KEY_PAGE.replace(/^https?:\/\//, "")}
      </button>
      <Dialog visible={forgetOpen} onDismiss={() => setForgetOpen(false)} label={t.forgetTitle}>
        <div style={{ display: "flex", flexDirection: "column", gap: 14 }}>
          <div style={{ ...Typography.h2, color: TextColor.primary }}>{t.forgetTitle}</div>
          <p style={{ ...Typography.small, color: TextColor.secondary, margin: 0 }}>{t.forgetBody}</p>
          <div style={{ display: "flex", gap: 8 }}>
            <TextButton tone="tint" style={{ flex: 1 }} onClick={() => setForgetOpen(false)}>
              {t.cancel}
            </TextButton>
            <TextButton tone="danger" dangerFill={Functional.danger} dangerText={onDanger(theme)} style={{ flex: 1 }} onClick={forget}>
              {t.forgetKey}
            </TextButton>
          </div>
        </div>
      </Dialog>
    </div>
  );
}

export function KeyToggle({ active, onPress }: { active: boolean; onPress: () => void }) {
  const t = useAgentText();
  return (
    <SquareButton active={active} label={t.changeKey} onPress={onPress}>
      <Icon name="key" size={20} color={TextColor.secondary} />
    </SquareButton>
  );
}

type Load = "idle" | "loading" | "loaded" | "error";

export function ModelPicker({ loadModels = catalogueFetch }: { loadModels?: (key: string) => Promise<ModelEntry[]> }) {
  const t = useAgentText();
  const accent = useAccent();
  const mobile = useIsMobileShell();
  const model = useAgentStore((s) => s.model);
  const [open, setOpen] = useState(false);
  const [load, setLoad] = useState<Load>("idle");
  const [models, setModels] = useState<ModelEntry[]>([]);
  const openRef = useRef(open);
  openRef.current = open;

  const start = (quiet = false) => {
    setLoad("loading");
    void (async () => {
      try {
        const key = await getApiKey();
        if (!key) throw new Error("no key");
        const list = await loadModels(key);
        setModels(list);
        setLoad("loaded");
        // Fetched only to name the button: the choice changes when the user opens the list.
        if (quiet) return;
        const current = useAgentStore.getState().model;
        if (list.length > 0 && !list.some((m) => m.id === current)) {
          const fallback = pickDefault(list);
          if (fallback) await useAgentStore.getState().chooseModel(fallback);
        }
      } catch {
        // A quiet load that fails stays unsaid unless the list was opened meanwhile.
        setLoad(quiet && !openRef.current ? "idle" : "error");
      }
    })();
  };

  // The button shows the model's name, not its raw id, from the start.
  useEffect(() => {
    start(true);
    // Once per mount; `start` is remade on every render.
  }, []);

  const toggle = () => {
    if (!open && load === "idle") start();
    setOpen(!open);
  };

  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape") setOpen(false);
    };
    const onClick = (e: MouseEvent) => {
      const target = e.target as Element | null;
      if (!target?.closest?.("[data-model-picker]")) setOpen(false);
    };
    window.addEventListener("keydown", onKey);
    // The click that opened the menu must not close it.
    const attach = setTimeout(() => window.addEventListener("click", onClick), 0);
    return () => {
      clearTimeout(attach);
      window.removeEventListener("keydown", onKey);
      window.removeEventListener("click", onClick);
    };
  }, [open]);

  const name = models.find((m) => m.id === model)?.name ?? model;
  const row = { padding: "8px 12px", ...Typography.small, color: TextColor.secondary } as const;
  return (
    <div data-model-picker style={{ position: "relative", zIndex: open ? 20 : undefined }}>
      <button
        type="button"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={toggle}
        style={{
          maxWidth: 220,
          height: 36,
          display: "inline-flex",
          alignItems: "center",
          gap: 4,
          padding: "0 10px",
          borderRadius: 10,
          border: `1px solid ${Border.hairline}`,
          background: Surface.card,
          color: TextColor.primary,
          font: "inherit",
          ...Typography.smallMed,
          cursor: "pointer",
        }}
      >
        <span style={{ overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap" }}>{name}</span>
        <Icon name="expand_more" size={18} color={TextColor.muted} />
      </button>
      {open ? (
        <DropdownLayer onClose={() => setOpen(false)}>
          <div
            role="listbox"
            data-model-picker
            style={{
              position: "absolute",
              top: 40,
              ...(mobile ? { left: 0 } : { right: 0 }),
              minWidth: 220,
              maxWidth: 320,
              maxHeight: 280,
              overflowY: "auto",
              background: Surface.elevated,
              border: `1px solid ${Border.hairline}`,
              borderRadius: Radius.menu,
              boxShadow: "0 8px 24px rgba(0,0,0,0.18)",
              padding: 6,
              boxSizing: "border-box",
            }}
          >
            {load === "loading" || load === "idle" ? (
              <div style={row}>{t.loadingModels}</div>
            ) : load === "error" ? (
              <button type="button" onClick={() => start()} style={{ ...row, border: 0, background: "none", textAlign: "left", width: "100%", cursor: "pointer", font: "inherit" }}>
                {t.modelsFailed}
              </button>
            ) : models.length === 0 ? (
              <div style={row}>{t.noModels}</div>
            ) : (
              models.map((m) => <ModelRow key={m.id} entry={m} current={m.id === model} accent={accent} free={t.free} onPick={() => setOpen(false)} />)
            )}
          </div>
        </DropdownLayer>
      ) : null}
    </div>
  );
}

function ModelRow({ entry, current, accent, free, onPick }: { entry: ModelEntry; current: boolean; accent: { fill: string; tint: string }; free: string; onPick: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      role="option"
      aria-selected={current}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      onClick={() => {
        void useAgentStore.getState().chooseModel(entry.id);
        onPick();
      }}
      style={{
        width: "100%",
        display: "flex",
        alignItems: "center",
        gap: 8,
        padding: "8px 10px",
        border: 0,
        borderRadius: 8,
        background: current ? accent.tint : hover ? Surface.hover : "transparent",
        color: current ? accent.fill : TextColor.primary,
        fontWeight: current ? 700 : 400,
        font: "inherit",
        fontSize: 14,
        textAlign: "left",
        cursor: "pointer",
      }}
    >
      <span style={{ flex: 1, overflow: "hidden", textOverflow: "ellipsis", whiteSpace: "nowrap", fontWeight: current ? 700 : 400 }}>{entry.name}</span>
      {entry.free ? (
        <span style={{ ...Typography.caption, color: Functional.success, background: withAlpha(Functional.success, 0.14), borderRadius: 6, padding: "1px 6px" }}>{free}</span>
      ) : null}
    </button>
  );
}
