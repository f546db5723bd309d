// The task screen's title: a multi-line field that keeps one line of text and
// grows with it. It reads the title on its own, so a key press re-renders this
// field and not the screen around it: with a title thousands of characters
// long (one that came by import or sync) a re-render of the whole screen per
// key no longer fits in a frame.
import { useLayoutEffect, useRef } from "react";

import { TITLE_MAX } from "@/rules/limits";
import { useAppStore } from "@/store";
import { TextColor, Typography } from "@/theme";

import { oneLineTitle } from "../date-text";

export function TitleField({ taskId, done, label }: { taskId: string; done: boolean; label: string }) {
  const title = useAppStore((s) => s.tasks.find((t) => t.id === taskId)?.title ?? "");
  const ref = useRef<HTMLTextAreaElement | null>(null);
  useLayoutEffect(() => {
    const el = ref.current;
    if (!el) return;
    el.style.height = "auto";
    el.style.height = `${el.scrollHeight}px`;
  }, [title]);
  return (
    <textarea
      ref={ref}
      data-title-field=""
      maxLength={TITLE_MAX}
      aria-label={label}
      rows={1}
      value={title}
      onChange={(e) => {
        // Each change is written at once, as every other edit on the screen:
        // nothing typed waits in the field for a later write.
        const next = oneLineTitle(e.target.value);
        if (next.trim()) useAppStore.getState().updateTask(taskId, { title: next });
      }}
      onKeyDown={(e) => {
        if (e.key === "Enter") {
          e.preventDefault();
          e.currentTarget.blur();
        }
      }}
      style={{
        ...Typography.display,
        resize: "none",
        border: 0,
        outline: 0,
        background: "transparent",
        padding: 0,
        overflow: "hidden",
        color: done ? TextColor.secondary : TextColor.primary,
        textDecoration: done ? "line-through" : undefined,
      }}
    />
  );
}
