// The completion flow as a screen uses it: `useCompletionFlow` gives the
// row toggle handler and the two dialogs to draw below the page. The store
// actions are read at the moment of each press, so the Undo of a toast acts
// on the task captured when the toast was shown.
import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";

import { useToast } from "@/chrome";
import { Dialog } from "@/components/Dialog";
import { PressableScale } from "@/components/PressableScale";
import { QualityDialog } from "@/components/task-card";
import { useAppStore } from "@/store";
import { Surface, TextColor, themeAccent, Typography } from "@/theme";
import type { Task } from "@/types/records";

import { flowStep, IDLE, type CompletionFollowUp, type CompletionTexts, type FlowEvent, type FlowState } from "./flow";

export type CompletionFlow = {
  /** The toggle handler of a row's check (not for streak tasks, whose card checks in itself). */
  onToggle: (task: Task) => void;
  /** Opens the follow-up chain at a given step, as a stage or goal screen does after closing a stage. */
  openFollowUp: (followUp: CompletionFollowUp) => void;
  state: FlowState;
  /** The quality and follow-up dialogs; draw them once, below the page. */
  dialogs: ReactNode;
};

export function useCompletionFlow(texts: CompletionTexts): CompletionFlow {
  const [state, setState] = useState<FlowState>(IDLE);
  const current = useRef<FlowState>(IDLE);
  const textsRef = useRef(texts);
  textsRef.current = texts;
  // Toasts this screen showed: leaving the screen takes them (and their Undo) away.
  const ownToasts = useRef(new Set<number>());

  const apply = useCallback((next: FlowState) => {
    current.current = next;
    setState(next);
  }, []);

  const run = useCallback(
    (event: FlowEvent) => {
      const store = useAppStore.getState();
      const step = flowStep(current.current, event, { actions: store, qualityPromptEnabled: store.settings.qualityPromptEnabled, texts: textsRef.current });
      apply(step.state);
      if (step.toast) {
        const undoId = step.toast.undoTaskId;
        useToast.getState().showToast(step.toast.text, undoId ? () => void useAppStore.getState().reopenTask(undoId) : undefined);
        const shown = useToast.getState().toast;
        if (shown) ownToasts.current.add(shown.id);
      }
    },
    [apply],
  );

  useEffect(() => {
    const own = ownToasts.current;
    return () => {
      const { toast, hideToast } = useToast.getState();
      if (toast && own.has(toast.id)) hideToast();
    };
  }, []);

  const onToggle = useCallback((task: Task) => run({ type: "toggle", task }), [run]);
  const openFollowUp = useCallback((followUp: CompletionFollowUp) => apply({ asking: null, followUp }), [apply]);
  const dialogs = <CompletionDialogs state={state} texts={texts} onEvent={run} />;
  return { onToggle, openFollowUp, state, dialogs };
}

const buttonBase = {
  height: 44,
  borderRadius: 10,
  border: 0,
  fontFamily: "inherit",
  fontSize: 14,
  fontWeight: 600,
  cursor: "pointer",
  padding: "0 16px",
} as const;

export function CompletionDialogs({ state, texts, onEvent }: { state: FlowState; texts: CompletionTexts; onEvent: (event: FlowEvent) => void }) {
  const theme = useAppStore((s) => s.settings.theme);
  const accent = themeAccent(theme);
  return (
    <>
      {/* Dismissing counts as Skip: once asked, the task is completed whichever way the dialog closes. */}
      <QualityDialog
        visible={!!state.asking}
        subtitle={state.asking?.title}
        onAnswer={(quality) => onEvent({ type: "answer", quality })}
        onDismiss={() => onEvent({ type: "answer" })}
      />
      <Dialog visible={!!state.followUp} onDismiss={() => onEvent({ type: "later" })} label={state.followUp ? followUpTitle(state.followUp, texts) : undefined}>
        {state.followUp ? (
          <div data-follow-up={state.followUp.kind} style={{ display: "flex", flexDirection: "column", gap: 16 }}>
            <div style={{ display: "flex", flexDirection: "column", gap: 6 }}>
              <div style={{ ...Typography.h2, color: TextColor.primary }}>{followUpTitle(state.followUp, texts)}</div>
              <div style={{ ...Typography.small, color: TextColor.secondary }}>{followUpSubtitle(state.followUp, texts)}</div>
            </div>
            <div style={{ display: "flex", justifyContent: "space-between", gap: 12 }}>
              <PressableScale type="button" onClick={() => onEvent({ type: "later" })} style={{ ...buttonBase, background: Surface.hover, color: TextColor.secondary }}>
                {texts.later}
              </PressableScale>
              <PressableScale
                type="button"
                data-follow-up-confirm=""
                onClick={() => onEvent({ type: "confirm" })}
                style={{ ...buttonBase, background: accent.primary, color: accent.onPrimary }}
              >
                {followUpConfirm(state.followUp, texts)}
              </PressableScale>
            </div>
          </div>
        ) : null}
      </Dialog>
    </>
  );
}

export function followUpTitle(f: CompletionFollowUp, texts: CompletionTexts): string {
  if (f.kind === "stage") return texts.stageCanClose(f.stage.title);
  if (f.kind === "plan") return texts.planFinished(f.plan.title);
  return texts.finishGoalPrompt(f.goal.title);
}

export function followUpSubtitle(f: CompletionFollowUp, texts: CompletionTexts): string {
  if (f.kind === "stage") return f.heldToRelease > 0 ? texts.stagePaysOut(f.heldToRelease) : texts.stageAllDone;
  if (f.kind === "plan") return f.goal ? texts.closePlanAndGoal(f.goal.title) : texts.closePlanPrompt;
  return texts.goalAllPlansClosed;
}

function followUpConfirm(f: CompletionFollowUp, texts: CompletionTexts): string {
  if (f.kind === "stage") return texts.closeStage;
  if (f.kind === "plan") return texts.closePlan;
  return texts.finishGoal;
}
