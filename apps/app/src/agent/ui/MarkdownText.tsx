// An answer's markdown as React elements. Every character of the answer ends
// up in a text node: there is no HTML, no link and nothing to open.
import { memo, useMemo, type CSSProperties, type ReactNode } from "react";

import { Radius, Surface, Typography } from "@/theme";

import { parseMarkdown, type Block, type Inline } from "../markdown";

function inlines(runs: readonly Inline[], key = ""): ReactNode[] {
  return runs.map((run, i) => {
    const k = `${key}${i}`;
    switch (run.type) {
      case "text":
        return run.text;
      case "bold":
        return (
          <strong key={k} style={{ fontWeight: 700 }}>
            {inlines(run.children, `${k}.`)}
          </strong>
        );
      case "italic":
        return (
          <em key={k} style={{ fontStyle: "italic" }}>
            {inlines(run.children, `${k}.`)}
          </em>
        );
      case "code":
        return (
          <code key={k} style={{ ...Typography.mono, background: "none" }}>
            {run.text}
          </code>
        );
    }
  });
}

// `break-word` and not `anywhere`: both break a word too long for the line,
// but `anywhere` also shrinks the text's smallest width to one character,
// which makes every layout of the conversation measure each run again.
const selectable: CSSProperties = { userSelect: "text", whiteSpace: "pre-wrap", overflowWrap: "break-word", margin: 0 };
const HEADING_STYLE = { 1: Typography.h1, 2: Typography.h2, 3: Typography.h3 } as const;

function blockElements(blocks: readonly Block[], style: CSSProperties): ReactNode[] {
  return blocks.map((block, i) => {
    switch (block.type) {
      case "paragraph":
        return (
          <div key={i} style={{ ...style, ...selectable }}>
            {inlines(block.inlines)}
          </div>
        );
      case "plain":
        return (
          <div key={i} data-plain-rest="" style={{ ...style, ...selectable }}>
            {block.text}
          </div>
        );
      case "heading":
        return (
          <div key={i} role="heading" aria-level={block.level} style={{ ...style, ...HEADING_STYLE[block.level], color: style.color, fontWeight: 700, ...selectable }}>
            {inlines(block.inlines)}
          </div>
        );
      case "list":
        return (
          <div key={i} role="list" style={{ display: "flex", flexDirection: "column", gap: 4 }}>
            {block.items.map((item, j) => (
              <div key={j} role="listitem" style={{ display: "flex", gap: 6, minWidth: 0 }}>
                <span aria-hidden style={{ ...style, userSelect: "none", flexShrink: 0 }}>
                  {block.ordered ? `${block.start + j}.` : "\u2022"}
                </span>
                <div style={{ display: "flex", flexDirection: "column", gap: 4, flexShrink: 1, minWidth: 0 }}>{blockElements(item, style)}</div>
              </div>
            ))}
          </div>
        );
      case "code":
        return (
          <pre key={i} style={{ ...style, ...Typography.mono, color: style.color, ...selectable, background: Surface.sunken, borderRadius: Radius.chip, padding: 8 }}>
            {block.text}
          </pre>
        );
    }
  });
}

export const MarkdownText = memo(function MarkdownText({ text, style }: { text: string; style: CSSProperties }) {
  const blocks = useMemo(() => parseMarkdown(text), [text]);
  return <div style={{ display: "flex", flexDirection: "column", gap: 8, minWidth: 0 }}>{blockElements(blocks, style)}</div>;
});
