// @vitest-environment jsdom
import { cleanup, fireEvent, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";

import { Dialog } from "./Dialog";
import { focusablesIn } from "./focus-trap";

// jsdom has no default action for Tab: when the page does not take the press,
// move focus the way a browser would, to the next focusable in document order.
function tab(shift = false) {
  const notTaken = fireEvent.keyDown(document.activeElement ?? document.body, { key: "Tab", shiftKey: shift });
  if (!notTaken) return;
  const all = focusablesIn(document.body);
  const i = all.indexOf(document.activeElement as HTMLElement);
  all[(i + (shift ? -1 : 1) + all.length) % all.length]?.focus();
}

function Page({ first, second }: { first: boolean; second: boolean }) {
  return (
    <>
      <button type="button">behind</button>
      <Dialog visible={first} onDismiss={() => {}} label="one">
        <button type="button">a</button>
        <button type="button">b</button>
      </Dialog>
      <Dialog visible={second} onDismiss={() => {}} label="two">
        <input aria-label="c" data-autofocus="" />
        <button type="button">d</button>
      </Dialog>
    </>
  );
}

const focused = () => document.activeElement?.textContent || document.activeElement?.getAttribute("aria-label") || document.activeElement?.tagName;

describe("dialog focus", () => {
  afterEach(cleanup);

  it("takes focus, keeps Tab inside while topmost, and gives focus back when it closes", () => {
    const { rerender, getByText } = render(<Page first={false} second={false} />);
    getByText("behind").focus();
    rerender(<Page first second={false} />);
    const card = document.querySelector('[data-dialog-card][aria-label="one"]')!;
    expect(card.closest("[data-modal-layer]")!.contains(document.activeElement)).toBe(true);
    tab();
    expect(focused()).toBe("a");
    tab();
    expect(focused()).toBe("b");
    tab();
    expect(focused()).toBe("a");
    tab(true);
    expect(focused()).toBe("b");

    // A second dialog on top owns Tab; its field asks for focus.
    rerender(<Page first second />);
    expect(focused()).toBe("c");
    tab();
    expect(focused()).toBe("d");
    tab();
    expect(focused()).toBe("c");

    rerender(<Page first second={false} />);
    expect(focused()).toBe("b");
    rerender(<Page first={false} second={false} />);
    expect(focused()).toBe("behind");
  });
});
