// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";

import { MarkdownText } from "./MarkdownText";
import { MessageBubble } from "./MessageRows";

afterEach(cleanup);

it.each(["<img src=x onerror=alert(1)>", "<script>alert(1)</script>", "[click](javascript:alert(1))", "Visit https://example.test/path now", "**<b>bold</b>** and `<i>code</i>`"])(
  "renders %j as its characters, with nothing to open or run",
  (answer) => {
    const { container } = render(<MarkdownText text={answer} style={{}} />);
    expect(container.querySelectorAll("img, script, a, iframe, b, i").length).toBe(0);
    expect(container.textContent).toBe(answer.replace(/\*\*|`/g, ""));
  },
);

it("numbers a list from its first item and keeps code as written", () => {
  const { container } = render(<MarkdownText text={"3. a\n1. b\n```\n  x < y\n```"} style={{}} />);
  expect([...container.querySelectorAll("[role=listitem] > span:first-child")].map((n) => n.textContent)).toEqual(["3.", "4."]);
  expect(container.querySelector("pre")?.textContent).toBe("  x < y");
});

it("an answer cut off before its end says so under its text; a finished one does not", () => {
  const { container, rerender } = render(<MessageBubble message={{ id: "a1", role: "assistant", text: "The first half", cut: true }} streaming={false} />);
  expect(container.querySelector("[data-testid=answer-stopped]")?.textContent).toBe("Cut off before it ended. This part is not kept in the conversation.");
  rerender(<MessageBubble message={{ id: "a1", role: "assistant", text: "The whole answer." }} streaming={false} />);
  expect(container.querySelector("[data-testid=answer-stopped]")).toBeNull();
});

it("draws an item's nested list inside the item", () => {
  const { container } = render(<MarkdownText text={"- a\n  - b\n- c"} style={{}} />);
  const items = [...container.querySelectorAll(":scope > div > [role=list] > [role=listitem]")];
  expect(items.map((item) => item.querySelectorAll("[role=listitem]").length)).toEqual([1, 0]);
});
