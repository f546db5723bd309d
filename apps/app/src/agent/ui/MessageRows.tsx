// The rows of a conversation: the user's and the agent's messages, a line
// per tool call, the options of a question, and the card that asks before a
// change. Every text here is a text node.
import { memo, useEffect, useRef, useState } from "react";

import { Icon } from "@/components/Icon";
import { readTimeFormat } from "@/lib/prefs";
import { useAppStore } from "@/store";
import { Functional, Surface, TextColor, Typography, onDanger, withAlpha } from "@/theme";

import { shownPart } from "../markdown";
import { promptBefore, APP_VERSION_FOR_REPORTS } from "../report";
import type { AgentChatItem } from "../state";
import { toolLabel } from "../state";
import { useAgentStore } from "../store";
import type { ConfirmRequest } from "../types";
import { MarkdownText } from "./MarkdownText";
import { TextButton, useAccent, useAgentText } from "./parts";
import { ReportDialog } from "./ReportDialog";

const COPIED_MS = 1_500;

/** Writes plain text to the clipboard; false when the page may not. */
export async function copyPlainText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

function SmallAction({ icon, text, label, colour, onPress }: { icon: string; text: string; label: string; colour: string; onPress: () => void }) {
  const [hover, setHover] = useState(false);
  return (
    <button
      type="button"
      aria-label={label}
      onClick={onPress}
      onPointerEnter={() => setHover(true)}
      onPointerLeave={() => setHover(false)}
      style={{
        display: "inline-flex",
        alignItems: "center",
        gap: 4,
        border: 0,
        borderRadius: 6,
        padding: "2px 6px",
        background: hover ? Surface.hover : "transparent",
        color: colour,
        font: "inherit",
        ...Typography.caption,
        cursor: "pointer",
      }}
    >
      <Icon name={icon} size={14} color={colour} />
      {text}
    </button>
  );
}

export function CopyAnswerButton({ text, copy = copyPlainText }: { text: string; copy?: (text: string) => Promise<boolean> }) {
  const t = useAgentText();
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);
  const press = async () => {
    if (!(await copy(text))) return;
    if (timer.current) clearTimeout(timer.current);
    setCopied(true);
    timer.current = setTimeout(() => setCopied(false), COPIED_MS);
  };
  return copied ? (
    <SmallAction icon="check" text={t.copied} label={t.copyAnswer} colour={TextColor.secondary} onPress={() => void press()} />
  ) : (
    <SmallAction icon="content_copy" text={t.copy} label={t.copyAnswer} colour={TextColor.muted} onPress={() => void press()} />
  );
}

function ReportAnswerButton({ message }: { message: AgentChatItem }) {
  const t = useAgentText();
  const [open, setOpen] = useState<{ prompt: string; model: string } | null>(null);
  const press = () => {
    const { messages, model } = useAgentStore.getState();
    setOpen({ prompt: promptBefore(messages, message.id), model });
  };
  return (
    <>
      <SmallAction icon="flag" text={t.report} label={t.reportAnswer} colour={TextColor.muted} onPress={press} />
      <ReportDialog
        visible={open !== null}
        onClose={() => setOpen(null)}
        answer={message.text}
        prompt={open?.prompt ?? ""}
        model={open?.model ?? ""}
        appVersion={APP_VERSION_FOR_REPORTS}
      />
    </>
  );
}

export const MessageBubble = memo(function MessageBubble({ message, streaming }: { message: AgentChatItem; streaming: boolean }) {
  const accent = useAccent();
  const mine = message.role === "user";
  // A bubble out of view is neither laid out nor painted, so a new answer does
  // not make the page measure every earlier one again. It is drawn in full
  // once first: skipped, it stands in with the size it last had, and a
  // conversation opened and scrolled to its end lands on the real end, not on
  // one made of placeholder sizes.
  const [drawn, setDrawn] = useState(false);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setDrawn(true));
    return () => cancelAnimationFrame(frame);
  }, []);
  return (
    <div
      style={{
        display: "flex",
        justifyContent: mine ? "flex-end" : "flex-start",
        contentVisibility: drawn ? "auto" : "visible",
        containIntrinsicSize: "auto 96px",
      }}
    >
      <div
        data-role={message.role}
        style={{
          maxWidth: "85%",
          padding: "10px 14px",
          borderRadius: mine ? "16px 16px 4px 16px" : "16px 16px 16px 4px",
          background: mine ? accent.fill : Surface.card,
          border: mine ? "none" : `1px solid ${withAlpha(TextColor.primary, 0.06)}`,
          display: "flex",
          flexDirection: "column",
          gap: 6,
          minWidth: 0,
        }}
      >
        {mine ? (
          <div style={{ ...Typography.body, color: accent.on, whiteSpace: "pre-wrap", overflowWrap: "break-word", userSelect: "text" }}>{message.text}</div>
        ) : (
          <AnswerText text={message.text} />
        )}
        {message.cut ? <CutNote /> : null}
        {!mine && !streaming ? (
          <div style={{ display: "flex", gap: 4, marginLeft: -6 }}>
            <CopyAnswerButton text={message.text} />
            <ReportAnswerButton message={message} />
          </div>
        ) : null}
      </div>
    </div>
  );
});

function CutNote() {
  const t = useAgentText();
  return (
    <div data-testid="answer-stopped" style={{ ...Typography.small, color: Functional.danger }}>
      {t.answerCut}
    </div>
  );
}

function AnswerText({ text }: { text: string }) {
  const t = useAgentText();
  const shown = shownPart(text);
  return (
    <>
      <MarkdownText text={shown.text} style={{ ...Typography.body, color: TextColor.primary }} />
      {shown.cut ? (
        <div data-testid="answer-cut" style={{ ...Typography.small, color: TextColor.secondary }}>
          {t.answerShortened}
        </div>
      ) : null}
    </>
  );
}

export function ToolCallCard({ message }: { message: AgentChatItem }) {
  const colour = message.toolOk === true ? Functional.success : message.toolOk === false ? Functional.danger : TextColor.muted;
  return (
    <div
      data-tool={message.toolName ?? ""}
      style={{
        alignSelf: "flex-start",
        maxWidth: "85%",
        display: "flex",
        alignItems: "center",
        gap: 8,
        padding: "6px 12px 6px 8px",
        borderRadius: 12,
        background: Surface.card,
        minWidth: 0,
      }}
    >
      <span
        style={{
          width: 20,
          height: 20,
          borderRadius: 10,
          background: withAlpha(colour, 0.14),
          display: "inline-flex",
          alignItems: "center",
          justifyContent: "center",
          flexShrink: 0,
        }}
      >
        <Icon name={message.toolOk === false ? "close" : "check"} size={14} color={colour} />
      </span>
      <span style={{ ...Typography.smallMed, color: TextColor.secondary, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{toolLabel(message.toolName)}</span>
    </div>
  );
}

export function ChoiceCard({ message, active }: { message: AgentChatItem; active: boolean }) {
  const accent = useAccent();
  if (!message.choices) return null;
  const choose = (option: string) => {
    if (active) void useAgentStore.getState().send(option, readTimeFormat());
  };
  return (
    <div style={{ background: Surface.card, borderRadius: 14, padding: 14, display: "flex", flexDirection: "column", gap: 10 }}>
      <div style={{ ...Typography.body, color: TextColor.primary, whiteSpace: "pre-wrap" }}>{message.choices.question}</div>
      <div style={{ display: "flex", flexWrap: "wrap", gap: 8 }}>
        {message.choices.options.map((option) => (
          <button
            key={option}
            type="button"
            disabled={!active}
            onClick={() => choose(option)}
            style={{
              flex: "1 1 auto",
              maxWidth: "100%",
              minHeight: 38,
              padding: "6px 12px",
              borderRadius: 10,
              border: 0,
              background: accent.tint,
              color: accent.fill,
              font: "inherit",
              fontWeight: 700,
              fontSize: 14,
              opacity: active ? 1 : 0.5,
              cursor: active ? "pointer" : "default",
              overflowWrap: "break-word",
            }}
          >
            {option}
          </button>
        ))}
      </div>
    </div>
  );
}

const DANGEROUS = (tool: string) => tool.startsWith("delete_") || tool === "abandon_goal";

export function ConfirmCard({ request }: { request: ConfirmRequest }) {
  const t = useAgentText();
  const theme = useAppStore((s) => s.settings.theme);
  const danger = DANGEROUS(request.tool);
  return (
    <div
      data-confirm={request.tool}
      style={{
        background: Surface.card,
        borderRadius: 14,
        padding: 14,
        display: "flex",
        flexDirection: "column",
        gap: 8,
        border: `1px solid ${withAlpha(Functional.xpGold, 0.35)}`,
      }}
    >
      <div style={{ ...Typography.h3, color: Functional.xpGold }}>{t.needsConfirmation}</div>
      <div style={{ ...Typography.body, color: TextColor.primary, whiteSpace: "pre-wrap", overflowWrap: "break-word" }}>{request.summary}</div>
      {request.appliedSoFar > 0 ? <div style={{ ...Typography.small, color: TextColor.secondary }}>{t.applied(request.appliedSoFar)}</div> : null}
      <div style={{ display: "flex", flexWrap: "wrap", justifyContent: "flex-end", gap: 8, marginTop: 4 }}>
        <TextButton tone="tint" onClick={() => useAgentStore.getState().reject()}>
          {t.reject}
        </TextButton>
        {danger ? (
          <TextButton tone="danger" dangerFill={Functional.danger} dangerText={onDanger(theme)} onClick={() => useAgentStore.getState().approve()}>
            {t.approve}
          </TextButton>
        ) : (
          <TextButton tone="accent" onClick={() => useAgentStore.getState().approve()}>
            {t.approve}
          </TextButton>
        )}
      </div>
    </div>
  );
}
