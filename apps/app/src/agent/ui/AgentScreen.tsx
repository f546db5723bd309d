// The agent's screen: the key card until a key is stored, then the header
// with the conversation list toggle, the model picker and the key toggle,
// the conversation list, and the conversation with its composer. All chat
// state lives in the agent store; this file only lays it out.
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from "react";
import { useNavigate } from "react-router";

import { useCoachTarget } from "@/components/coach";
import { EmptyState } from "@/components/EmptyState";
import { Icon } from "@/components/Icon";
import { PageHeader } from "@/components/PageHeader";
import { RevealPressable, RevealView } from "@/components/Reveal";
import { useIsMobileShell } from "@/components/hooks";
import { Spinner } from "@/components/settings-rows";
import { useBreakpoint } from "@/components/use-breakpoint";
import { MOBILE_BAR_OVERLAP } from "@/components/top-bar-title";
import { readTimeFormat } from "@/lib/prefs";
import { useAppStore } from "@/store";
import { Border, ContentMaxWidth, Functional, Surface, TextColor, Typography } from "@/theme";

import { isChoiceActive, isThinking } from "../state";
import { AGENT_TEXTS } from "../texts";
import { useAgentStore } from "../store";
import { setNavigator } from "../tools/navigate";
import { KeySetup, KeyToggle, ModelPicker } from "./KeySetup";
import { ChoiceCard, ConfirmCard, MessageBubble, ToolCallCard } from "./MessageRows";
import { SquareButton, TextButton, useAccent, useAgentText } from "./parts";

const MOBILE_BREAK = 768;

function useWindowWidth(): number {
  const [width, setWidth] = useState(() => (typeof window === "undefined" ? 1280 : window.innerWidth));
  useEffect(() => {
    const onResize = () => setWidth(window.innerWidth);
    window.addEventListener("resize", onResize);
    return () => window.removeEventListener("resize", onResize);
  }, []);
  return width;
}

export default function AgentScreen() {
  const t = useAgentText();
  const navigate = useNavigate();
  const keyState = useAgentStore((s) => s.keyState);
  const [listOpen, setListOpen] = useState(false);
  const [keyFormOpen, setKeyFormOpen] = useState(false);
  const { tier } = useBreakpoint();
  const narrow = tier !== "desktop";
  const mobileShell = useIsMobileShell();
  const isMobile = useWindowWidth() < MOBILE_BREAK;

  useEffect(() => {
    void useAgentStore.getState().init();
    setNavigator((path) => void navigate(path));
    return () => setNavigator(null);
  }, [navigate]);

  if (keyState === "unknown") return null;
  // A rejected key keeps the chat: the user can read and copy what was said
  // while the key card above it asks for a new key.
  const present = keyState === "present" || keyState === "rejected";
  const rejected = keyState === "rejected";
  const gap = narrow ? 12 : 20;

  return (
    <div
      data-testid="agent-screen"
      style={{
        flex: 1,
        minHeight: 0,
        display: "flex",
        flexDirection: "column",
        background: Surface.canvas,
        width: "100%",
        // The same column and insets as the other screens, so the title stands where theirs does.
        maxWidth: ContentMaxWidth + 72,
        margin: "0 auto",
        // In the phone layout the column starts under the top bar's fade.
        padding: narrow ? `${12 + (isMobile ? MOBILE_BAR_OVERLAP : 0)}px 12px 0` : "28px 36px 0",
        boxSizing: "border-box",
        gap,
      }}
    >
      <PageHeader
        title={t.title}
        leading={
          present ? (
            <SquareButton active={listOpen} label={t.conversations} onPress={() => setListOpen(!listOpen)}>
              <Icon name="view_sidebar" size={20} color={TextColor.secondary} />
            </SquareButton>
          ) : undefined
        }
        right={
          present ? (
            <div style={{ display: "flex", alignItems: "center", gap: 8 }}>
              <ModelPicker />
              <KeyToggle
                active={keyFormOpen}
                onPress={() => {
                  (document.activeElement as HTMLElement | null)?.blur?.();
                  setKeyFormOpen(!keyFormOpen);
                }}
              />
            </div>
          ) : undefined
        }
      />
      {!present ? (
        <div style={{ flex: 1, overflowY: "auto", display: "flex", justifyContent: "center", alignItems: "flex-start", paddingBottom: 24 }}>
          <KeySetup onClose={() => setKeyFormOpen(false)} />
        </div>
      ) : (
        <div style={{ flex: 1, minHeight: 0, display: "flex", flexDirection: isMobile ? "column" : "row", gap }}>
          {!isMobile && listOpen ? <ConversationList onPicked={() => setKeyFormOpen(false)} /> : null}
          {rejected && !keyFormOpen ? (
            <div style={{ flex: 1, minHeight: 0, minWidth: 0, display: "flex", flexDirection: "column", alignItems: "center", gap }}>
              <KeySetup />
              <ConversationPane hidden={false} />
            </div>
          ) : (
            <ConversationPane hidden={keyFormOpen} />
          )}
          {keyFormOpen ? (
            <div style={{ flex: 1, overflowY: "auto", display: "flex", justifyContent: "center", alignItems: "flex-start", paddingBottom: 24 }}>
              <KeySetup onClose={() => setKeyFormOpen(false)} />
            </div>
          ) : null}
        </div>
      )}
      {isMobile && listOpen && present ? (
        <>
          <RevealPressable
            aria-label={t.conversations}
            duration={0.18}
            onClick={() => setListOpen(false)}
            style={{ position: "fixed", inset: 0, background: "rgba(0,0,0,0.5)", border: 0, zIndex: 30 }}
          />
          <RevealView
            duration={0.18}
            fromX={-24}
            style={{
              position: "fixed",
              top: 0,
              bottom: 0,
              left: 0,
              width: 280,
              background: Surface.canvas,
              borderRight: `1px solid ${Border.hairline}`,
              zIndex: 31,
              paddingTop: mobileShell ? 56 : 12,
              display: "flex",
            }}
          >
            <ConversationList
              fill
              onPicked={() => {
                setListOpen(false);
                setKeyFormOpen(false);
              }}
            />
          </RevealView>
        </>
      ) : null}
    </div>
  );
}

export function ConversationPane({ hidden }: { hidden: boolean }) {
  const t = useAgentText();
  const messages = useAgentStore((s) => s.messages);
  const status = useAgentStore((s) => s.status);
  const pending = useAgentStore((s) => s.pending);
  const error = useAgentStore((s) => s.error);
  const canRetry = useAgentStore((s) => s.canRetry);
  // The key card above says it already.
  const keyRejected = useAgentStore((s) => s.keyState === "rejected");
  const locale = useAppStore((s) => s.locale);
  const retryText = (AGENT_TEXTS[locale] ?? AGENT_TEXTS.en).retry;
  const thinking = isThinking(status, messages);
  const list = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    const el = list.current;
    if (el) el.scrollTo({ top: el.scrollHeight, behavior: "smooth" });
  }, [messages.length, pending, thinking, error]);

  return (
    // No minimum width of its own: a long word in an answer breaks inside its
    // bubble instead of widening the pane past the window.
    <div style={{ flex: 1, minHeight: 0, minWidth: 0, display: hidden ? "none" : "flex", flexDirection: "column", width: "100%", maxWidth: 760, margin: "0 auto", gap: 8 }}>
      <div
        ref={list}
        data-testid="agent-messages"
        style={{ flex: 1, minHeight: 0, minWidth: 0, overflowY: "auto", overflowX: "hidden", display: "flex", flexDirection: "column", gap: 10, padding: "4px 2px 8px" }}
      >
        {messages.length === 0 ? (
          <EmptyState icon="auto_awesome" title={t.emptyTitle} subtitle={t.emptySubtitle} />
        ) : (
          messages.map((m, i) => {
            if (m.role === "tool")
              return m.choices ? <ChoiceCard key={m.id} message={m} active={isChoiceActive(messages, m.id, status)} /> : <ToolCallCard key={m.id} message={m} />;
            if (m.text.trim() === "") return null;
            return <MessageBubble key={m.id} message={m} streaming={status === "streaming" && i === messages.length - 1} />;
          })
        )}
        {thinking ? <ThinkingIndicator /> : null}
        {pending ? <ConfirmCard request={pending} /> : null}
      </div>
      {error && !keyRejected ? (
        <div style={{ display: "flex", alignItems: "center", gap: 8, padding: "0 4px" }}>
          <div role="alert" style={{ ...Typography.small, color: Functional.danger, flex: 1, minWidth: 0 }}>
            {error}
          </div>
          {canRetry && status === "idle" ? (
            <TextButton tone="tint" onClick={() => void useAgentStore.getState().retry(readTimeFormat())}>
              {retryText}
            </TextButton>
          ) : null}
        </div>
      ) : null}
      <Composer />
    </div>
  );
}

/** Enter sends; Shift+Enter and keys of an input-method composition are the field's. */
export function composerKeyAction(e: { key: string; shiftKey: boolean; isComposing?: boolean; keyCode?: number }): "send" | "field" {
  if (e.key !== "Enter" || e.shiftKey) return "field";
  if (e.isComposing || e.keyCode === 229) return "field";
  return "send";
}

export function Composer() {
  const t = useAgentText();
  const accent = useAccent();
  const status = useAgentStore((s) => s.status);
  const [text, setText] = useState("");
  const field = useRef<HTMLTextAreaElement>(null);
  const rowRef = useCoachTarget<HTMLDivElement>("agent.entry");
  const busy = status !== "idle";
  const empty = text.trim() === "";

  useLayoutEffect(() => {
    const el = field.current;
    if (!el) return;
    el.style.height = "32px";
    el.style.height = `${Math.min(160, Math.max(32, el.scrollHeight))}px`;
  }, [text]);

  const submit = () => {
    const trimmed = text.trim();
    if (trimmed === "" || useAgentStore.getState().status !== "idle") return;
    setText("");
    void useAgentStore.getState().send(trimmed, readTimeFormat());
  };
  const onKeyDown = (e: KeyboardEvent<HTMLTextAreaElement>) => {
    if (composerKeyAction({ key: e.key, shiftKey: e.shiftKey, isComposing: e.nativeEvent.isComposing, keyCode: e.keyCode }) === "send") {
      e.preventDefault();
      submit();
    }
  };

  return (
    <div
      ref={rowRef}
      style={{
        display: "flex",
        alignItems: "flex-end",
        gap: 8,
        background: Surface.card,
        borderRadius: 16,
        padding: "8px 8px 8px 14px",
        marginBottom: 16,
        border: `1px solid ${Border.hairline}`,
      }}
    >
      <textarea
        ref={field}
        value={text}
        rows={1}
        placeholder={t.placeholder}
        aria-label={t.placeholder}
        onChange={(e) => setText(e.target.value)}
        onKeyDown={onKeyDown}
        style={{
          flex: 1,
          resize: "none",
          border: 0,
          outline: "none",
          background: "transparent",
          color: TextColor.primary,
          font: "inherit",
          ...Typography.body,
          padding: "5px 0",
          maxHeight: 160,
          overflowY: "auto",
        }}
      />
      {busy ? (
        <button
          type="button"
          aria-label={t.stop}
          onClick={() => useAgentStore.getState().stop()}
          style={{
            width: 32,
            height: 32,
            borderRadius: 16,
            border: 0,
            background: Surface.active,
            display: "inline-flex",
            alignItems: "center",
            justifyContent: "center",
            cursor: "pointer",
            flexShrink: 0,
          }}
        >
          <Icon name="stop" size={18} color={TextColor.primary} filled />
        </button>
      ) : (
        <button
          type="button"
          aria-label={t.send}
          disabled={empty}
          onClick={submit}
          style={{
            width: 32,
            height: 32,
            borderRadius: 16,
            border: 0,
            background: accent.fill,
            opacity: empty ? 0.35 : 1,
            display: "inline-flex",
            alignItems: "center",
            justifyContent: "center",
            cursor: empty ? "default" : "pointer",
            flexShrink: 0,
          }}
        >
          <Icon name="arrow_upward" size={18} color={accent.on} />
        </button>
      )}
    </div>
  );
}

export function ConversationList({ fill = false, onPicked }: { fill?: boolean; onPicked?: () => void }) {
  const t = useAgentText();
  const accent = useAccent();
  const conversations = useAgentStore((s) => s.conversations);
  const current = useAgentStore((s) => s.conversationId);
  return (
    <div
      data-testid="conversation-list"
      style={{ width: fill ? "100%" : 240, flexShrink: 0, display: "flex", flexDirection: "column", gap: 8, minHeight: 0, padding: fill ? "0 12px" : 0, boxSizing: "border-box" }}
    >
      <button
        type="button"
        onClick={() => {
          useAgentStore.getState().newConversation();
          onPicked?.();
        }}
        style={{
          height: 38,
          borderRadius: 10,
          border: 0,
          background: accent.tint,
          color: accent.fill,
          font: "inherit",
          ...Typography.smallMed,
          fontWeight: 600,
          display: "inline-flex",
          alignItems: "center",
          justifyContent: "center",
          gap: 6,
          cursor: "pointer",
        }}
      >
        <Icon name="add" size={18} color={accent.fill} />
        {t.newChat}
      </button>
      <div style={{ flex: 1, minHeight: 0, overflowY: "auto", display: "flex", flexDirection: "column", gap: 2 }}>
        {conversations.length === 0 ? (
          <div style={{ ...Typography.small, color: TextColor.muted, padding: "8px 4px" }}>{t.noConversations}</div>
        ) : (
          conversations.map((c) => <ConversationRow key={c.id} id={c.id} title={c.title} open={c.id === current} deleteLabel={t.deleteConversation} onPicked={onPicked} />)
        )}
      </div>
    </div>
  );
}

function ConversationRow({ id, title, open, deleteLabel, onPicked }: { id: string; title: string; open: boolean; deleteLabel: string; onPicked?: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <div
      role="button"
      tabIndex={0}
      data-conversation={id}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      onClick={() => {
        void useAgentStore.getState().openConversation(id);
        onPicked?.();
      }}
      onKeyDown={(e) => {
        if (e.key === "Enter") {
          void useAgentStore.getState().openConversation(id);
          onPicked?.();
        }
      }}
      style={{
        display: "flex",
        alignItems: "center",
        gap: 4,
        padding: "6px 4px 6px 10px",
        borderRadius: 8,
        cursor: "pointer",
        background: open ? Surface.active : hover ? Surface.hover : "transparent",
      }}
    >
      <span
        style={{
          flex: 1,
          minWidth: 0,
          overflow: "hidden",
          textOverflow: "ellipsis",
          whiteSpace: "nowrap",
          ...Typography.small,
          color: TextColor.primary,
          fontWeight: open ? 700 : 400,
        }}
      >
        {title}
      </span>
      <button
        type="button"
        aria-label={deleteLabel}
        title={deleteLabel}
        onClick={(e) => {
          e.stopPropagation();
          void useAgentStore.getState().removeConversation(id);
        }}
        style={{
          width: 28,
          height: 28,
          margin: -2,
          border: 0,
          background: "transparent",
          borderRadius: 6,
          display: "inline-flex",
          alignItems: "center",
          justifyContent: "center",
          cursor: "pointer",
          flexShrink: 0,
        }}
      >
        <Icon name="delete" size={16} color={TextColor.muted} />
      </button>
    </div>
  );
}

export function ThinkingIndicator() {
  const t = useAgentText();
  return (
    <div
      style={{
        alignSelf: "flex-start",
        maxWidth: "85%",
        display: "flex",
        alignItems: "center",
        gap: 8,
        padding: "10px 14px",
        borderRadius: "16px 16px 16px 4px",
        background: Surface.card,
      }}
    >
      <Spinner colour={TextColor.muted} />
      <span style={{ ...Typography.small, color: TextColor.secondary }}>{t.thinking}</span>
    </div>
  );
}
