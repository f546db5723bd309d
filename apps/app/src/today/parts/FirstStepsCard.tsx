// The first-steps checklist in the today screen's side column. Steps are
// done by the planner's data, never by a tick; the card can be collapsed,
// hidden for good, and hides itself for good once every step is done.
import { useEffect, useMemo, useState } from "react";
import { useNavigate } from "react-router";

import { useShell } from "@/components/coach";
import { Icon } from "@/components/Icon";
import { getFirstStepsCollapsed, getFirstStepsDismissed, setFirstStepsCollapsed, setFirstStepsDismissed } from "@/lib/prefs";
import { deriveFirstSteps, startTourAt, tourSections, type FirstStepId } from "@/onboarding";
import { useAppStore } from "@/store";
import { Functional, Radius, Surface, TextColor, themeAccent, Typography } from "@/theme";

import { FIRST_STEPS_TEXT } from "../texts";

const STEP_ROUTE: Readonly<Record<FirstStepId, string>> = {
  goal: "/goals/new",
  stages: "/goals",
  taskDone: "/today",
  habit: "/habits",
  habitCheckIn: "/habits",
  reward: "/rewards",
  block: "/schedule",
};

const STEP_SECTION: Readonly<Record<FirstStepId, string>> = {
  goal: "goals",
  stages: "goals",
  taskDone: "today",
  habit: "habits",
  habitCheckIn: "habits",
  reward: "rewards",
  block: "schedule",
};

export function FirstStepsCard() {
  const locale = useAppStore((s) => s.locale);
  const theme = useAppStore((s) => s.settings.theme);
  const goals = useAppStore((s) => s.goals);
  const stages = useAppStore((s) => s.stages);
  const tasks = useAppStore((s) => s.tasks);
  const habits = useAppStore((s) => s.habits);
  const rewards = useAppStore((s) => s.rewards);
  const blocks = useAppStore((s) => s.blocks);
  const shell = useShell();
  const navigate = useNavigate();
  // Read once: a card hidden by auto-dismiss stays hidden whatever the data does later.
  const [dismissed, setDismissed] = useState(getFirstStepsDismissed);
  const [collapsed, setCollapsed] = useState(getFirstStepsCollapsed);
  const steps = useMemo(() => deriveFirstSteps({ goals, stages, tasks, habits, rewards, blocks }), [goals, stages, tasks, habits, rewards, blocks]);
  const doneCount = steps.filter((s) => s.done).length;
  const allDone = doneCount === steps.length;
  const sections = useMemo(() => new Set<string>(tourSections()), []);

  useEffect(() => {
    if (allDone && !dismissed) {
      setFirstStepsDismissed(true);
      setDismissed(true);
    }
  }, [allDone, dismissed]);

  if (dismissed || allDone) return null;
  const text = FIRST_STEPS_TEXT[locale];
  const accent = themeAccent(theme).primary;

  const toggle = () => {
    setCollapsed(!collapsed);
    setFirstStepsCollapsed(!collapsed);
  };

  return (
    <div data-first-steps="" style={{ background: Surface.card, borderRadius: Radius.card, padding: 16, display: "flex", flexDirection: "column", gap: 12 }}>
      <button
        type="button"
        onClick={toggle}
        aria-expanded={!collapsed}
        aria-label={collapsed ? text.expand : text.collapse}
        style={{ display: "flex", alignItems: "center", gap: 8, border: 0, background: "none", padding: 0, cursor: "pointer", fontFamily: "inherit", color: TextColor.primary }}
      >
        <span style={{ ...Typography.h3, flex: 1, textAlign: "left" }}>{text.title}</span>
        <span style={{ ...Typography.small, color: TextColor.secondary }}>{text.progress(doneCount, steps.length)}</span>
        <Icon name={collapsed ? "expand_more" : "expand_less"} size={20} color={TextColor.secondary} />
      </button>
      {collapsed ? null : (
        <>
          <div style={{ display: "flex", flexDirection: "column", gap: 2 }}>
            {steps.map((step) => (
              <div
                key={step.id}
                role="button"
                tabIndex={0}
                data-step={step.id}
                data-done={step.done ? "" : undefined}
                onClick={() => void navigate(STEP_ROUTE[step.id])}
                onKeyDown={(e) => {
                  if (e.key === "Enter" || e.key === " ") {
                    e.preventDefault();
                    void navigate(STEP_ROUTE[step.id]);
                  }
                }}
                style={{ display: "flex", alignItems: "center", gap: 10, minHeight: 32, cursor: "pointer", borderRadius: 6 }}
              >
                <span
                  aria-hidden
                  style={{
                    width: 18,
                    height: 18,
                    flexShrink: 0,
                    boxSizing: "border-box",
                    borderRadius: 9,
                    border: step.done ? 0 : `1.5px solid ${TextColor.dim}`,
                    background: step.done ? Functional.success : "transparent",
                    display: "flex",
                    alignItems: "center",
                    justifyContent: "center",
                  }}
                >
                  {step.done ? <Icon name="check" size={14} color={Surface.card} /> : null}
                </span>
                <span
                  style={{
                    ...Typography.small,
                    flex: 1,
                    minWidth: 0,
                    color: step.done ? TextColor.muted : TextColor.primary,
                    textDecoration: step.done ? "line-through" : undefined,
                  }}
                >
                  {text.steps[step.id]}
                </span>
                {!step.done && sections.has(STEP_SECTION[step.id]) ? (
                  <button
                    type="button"
                    data-show-me={step.id}
                    onClick={(e) => {
                      e.stopPropagation();
                      startTourAt(STEP_SECTION[step.id], useAppStore.getState(), shell);
                    }}
                    style={{ border: 0, background: "none", padding: "4px 0", cursor: "pointer", fontFamily: "inherit", fontSize: 12, fontWeight: 600, color: accent }}
                  >
                    {text.showMe}
                  </button>
                ) : null}
              </div>
            ))}
          </div>
          <button
            type="button"
            data-first-steps-hide=""
            onClick={() => {
              setFirstStepsDismissed(true);
              setDismissed(true);
            }}
            style={{ alignSelf: "flex-start", border: 0, background: "none", padding: 0, cursor: "pointer", fontFamily: "inherit", fontSize: 12, color: TextColor.muted }}
          >
            {text.hide}
          </button>
        </>
      )}
    </div>
  );
}
