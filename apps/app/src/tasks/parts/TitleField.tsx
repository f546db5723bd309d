// The task screen's title: a multi-line field that keeps one line of text and
// grows with it. It reads the title on its own, so a key press re-renders this
// field and not the screen around it.
//
// Its height comes from a hidden copy of the text laid out at the same width.
// Measuring the field itself means setting its height to auto and back on
// every key, which makes the engine lay out and repaint the whole field and
// everything below it twice: with a title thousands of characters long (one
// that came by import or sync) that alone no longer fits in a frame. The
// copy's text is changed in place (only the part that differs), so the engine
// lays out just the changed lines, and the field's own height is written only
// when the copy's differs, which also follows a change of width or font.
import { useLayoutEffect, useRef, type CSSProperties } from "react";

import { TITLE_MAX } from "@/rules/limits";
import { useAppStore } from "@/store";
import { TextColor, Typography } from "@/theme";

import { oneLineTitle } from "../date-text";

// Ends the copy's text: a field shows a line after a final line break, and
// one line when empty; a block of text shows neither without a character there.
const LAST_LINE = "\u200b";

// What decides where the text breaks, the same for the field and the copy.
const TEXT_STYLE: CSSProperties = {
  ...Typography.display,
  letterSpacing: Typography.display.letterSpacing ?? "normal",
  wordSpacing: "normal",
  textTransform: "none",
  textIndent: 0,
  whiteSpace: "pre-wrap",
  overflowWrap: "break-word",
  padding: 0,
  border: 0,
  margin: 0,
};

export function TitleField({ taskId, done, label }: { taskId: string; done: boolean; label: string }) {
  const title = useAppStore((s) => s.tasks.find((t) => t.id === taskId)?.title ?? "");
  const field = useRef<HTMLTextAreaElement | null>(null);
  const copy = useRef<HTMLDivElement | null>(null);
  const copied = useRef<{ node: Text; text: string } | null>(null);

  useLayoutEffect(() => {
    const box = copy.current;
    if (!box) return;
    const was = copied.current;
    if (!was) {
      const node = document.createTextNode(title + LAST_LINE);
      box.replaceChildren(node);
      copied.current = { node, text: title };
    } else if (was.text !== title) {
      replaceChanged(was.node, was.text, title);
      was.text = title;
    }
  }, [title]);

  useLayoutEffect(() => {
    const el = field.current;
    const box = copy.current;
    if (!el || !box) return;
    const follow = () => {
      const copyHeight = box.offsetHeight;
      if (el.style.height !== `${copyHeight}px`) el.style.height = `${copyHeight}px`;
      // Chromium lays the field's text out one pixel taller than the same
      // text in the copy; short of it the field would scroll inside itself by
      // that pixel. Read only when the copy's height changed, never per key.
      const needed = el.scrollHeight;
      if (needed > copyHeight) el.style.height = `${needed}px`;
    };
    // Sized once before the first paint; after that the copy reports its own changes.
    follow();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(follow);
    observer.observe(box);
    return () => observer.disconnect();
  }, []);

  return (
    <div style={{ position: "relative" }}>
      <textarea
        ref={field}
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
          ...TEXT_STYLE,
          display: "block",
          width: "100%",
          boxSizing: "border-box",
          resize: "none",
          outline: 0,
          background: "transparent",
          overflow: "hidden",
          color: done ? TextColor.secondary : TextColor.primary,
          textDecoration: done ? "line-through" : undefined,
        }}
      />
      <div ref={copy} data-title-size="" aria-hidden style={{ ...TEXT_STYLE, position: "absolute", top: 0, left: 0, right: 0, visibility: "hidden", pointerEvents: "none" }} />
    </div>
  );
}

/** Changes the text node from `before` to `after` by replacing only the part between their common start and end. */
function replaceChanged(node: Text, before: string, after: string): void {
  const shorter = Math.min(before.length, after.length);
  let start = 0;
  while (start < shorter && before.charCodeAt(start) === after.charCodeAt(start)) start++;
  let end = 0;
  while (end < shorter - start && before.charCodeAt(before.length - 1 - end) === after.charCodeAt(after.length - 1 - end)) end++;
  node.replaceData(start, before.length - start - end, after.slice(start, after.length - end));
}
