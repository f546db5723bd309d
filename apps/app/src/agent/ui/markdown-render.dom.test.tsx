// @vitest-environment jsdom
import { cleanup, render } from "@testing-library/react";
import { afterEach, expect, it } from "vitest";

import { MarkdownText } from "./MarkdownText";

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
