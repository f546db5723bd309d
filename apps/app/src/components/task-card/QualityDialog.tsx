// "How did it go?": the rating asked before a medium or harder task is
// completed. The card's own dialog cannot be dismissed; a screen's completion
// flow may let a dismissal count as Skip.
import { useCallback, useState, type ReactNode } from "react";

import { Dialog } from "@/components/Dialog";
import { QUALITY_LABELS, QUALITY_RATINGS } from "@/lib/domain";
import { useAppStore } from "@/store";
import { Border, Surface, TextColor, Typography } from "@/theme";
import type { Task, TaskQuality } from "@/types/records";

import { TASK_CARD_TEXT } from "./texts";

export type QualityDialogProps = {
  visible: boolean;
  /** A quality, or undefined for Skip. */
  onAnswer: (quality: TaskQuality | undefined) => void;
  /** The task's title under the question, on one line. */
  subtitle?: string;
  /** Backdrop and Escape; without it they do nothing. */
  onDismiss?: () => void;
};

export function QualityDialog({ visible, onAnswer, subtitle, onDismiss }: QualityDialogProps) {
  const locale = useAppStore((s) => s.locale);
  const t = TASK_CARD_TEXT[locale];
  const [hover, setHover] = useState<string | null>(null);
  return (
    <Dialog visible={visible} onDismiss={onDismiss ?? (() => {})} label={t.howDidItGo}>
      <div data-quality-dialog="" style={{ display: "flex", flexDirection: "column", alignItems: "center", gap: 16, textAlign: "center" }}>
        <div style={{ display: "flex", flexDirection: "column", gap: 4, maxWidth: "100%" }}>
          <span style={{ ...Typography.h2, color: TextColor.primary }}>{t.howDidItGo}</span>
          {subtitle ? (
            <span style={{ ...Typography.small, color: TextColor.secondary, whiteSpace: "nowrap", overflow: "hidden", textOverflow: "ellipsis" }}>{subtitle}</span>
          ) : null}
        </div>
        <div style={{ display: "flex", gap: 8, width: "100%" }}>
          {QUALITY_RATINGS.map((q) => (
            <button
              key={q}
              type="button"
              onClick={() => onAnswer(q)}
              onPointerEnter={() => setHover(q)}
              onPointerLeave={() => setHover(null)}
              style={{
                flex: 1,
                height: 40,
                padding: "0 20px",
                borderRadius: 10,
                border: `1px solid ${Border.hover}`,
                background: hover === q ? Surface.active : Surface.hover,
                color: TextColor.primary,
                fontSize: 14,
                fontWeight: 500,
                cursor: "pointer",
                fontFamily: "inherit",
              }}
            >
              {QUALITY_LABELS[locale][q]}
            </button>
          ))}
        </div>
        <button
          type="button"
          onClick={() => onAnswer(undefined)}
          style={{ border: 0, background: "transparent", color: TextColor.secondary, fontSize: 13, cursor: "pointer", padding: "4px 8px", fontFamily: "inherit" }}
        >
          {t.skip}
        </button>
      </div>
    </Dialog>
  );
}

export type QualityPrompt = {
  /** Opens the dialog for this task; the answer goes to the completion handler. */
  ask: (task: Pick<Task, "id" | "title">) => void;
  /** The task waiting for its answer, or null. */
  pending: Pick<Task, "id" | "title"> | null;
  /** Drops the question without completing (the screen is being left). */
  cancel: () => void;
  /** Render this once in the screen. */
  dialog: ReactNode;
};

/**
 * The quality prompt a completion flow plugs into: `ask` opens the dialog and
 * the answer calls `complete` (id, quality or undefined for Skip). With
 * `dismissable`, the backdrop and Escape answer Skip, so an opened prompt
 * always ends in the completion; without it they do nothing.
 */
export function useQualityPrompt(complete: (taskId: string, quality: TaskQuality | undefined) => void, opts: { dismissable?: boolean; showTitle?: boolean } = {}): QualityPrompt {
  const [pending, setPending] = useState<Pick<Task, "id" | "title"> | null>(null);
  const answer = useCallback(
    (quality: TaskQuality | undefined) => {
      if (!pending) return;
      setPending(null);
      complete(pending.id, quality);
    },
    [pending, complete],
  );
  const ask = useCallback((task: Pick<Task, "id" | "title">) => setPending({ id: task.id, title: task.title }), []);
  const cancel = useCallback(() => setPending(null), []);
  const dialog = (
    <QualityDialog
      visible={pending !== null}
      onAnswer={answer}
      subtitle={opts.showTitle ? pending?.title : undefined}
      onDismiss={opts.dismissable ? () => answer(undefined) : undefined}
    />
  );
  return { ask, pending, cancel, dialog };
}
