// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";

import { fitTitle, TITLE_MIN_SIZE, TITLE_SIZE, useTopBarTitle, useTopBarTitleStore } from "./top-bar-title";

afterEach(() => {
  cleanup();
  useTopBarTitleStore.setState({ owner: null, key: "", node: null });
});

function Page({ title }: { title: string }) {
  useTopBarTitle(<span>{title}</span>, title);
  return null;
}

const shown = () => useTopBarTitleStore.getState().key;

describe("publishing the title", () => {
  it("the newer page keeps its title when the older one unmounts after it, even with the same text", () => {
    const older = render(<Page title="Task" />);
    expect(shown()).toBe("Task");
    const newer = render(<Page title="Task" />);
    const owner = useTopBarTitleStore.getState().owner;
    older.unmount();
    expect(useTopBarTitleStore.getState()).toMatchObject({ owner, key: "Task" });
    newer.unmount();
    expect(useTopBarTitleStore.getState()).toEqual({ owner: null, key: "", node: null });
  });

  it("a re-render with a new title republishes at once", () => {
    const page = render(<Page title="Goals" />);
    act(() => page.rerender(<Page title="Rewards" />));
    expect(shown()).toBe("Rewards");
  });
});

/** An element whose text is `chars` characters of 0.6 em in a box `width` wide. */
function fakeTitle(chars: number, width: number) {
  const style = { fontSize: "" };
  const size = () => (style.fontSize ? Number.parseFloat(style.fontSize) : TITLE_SIZE);
  const steps: number[] = [];
  const el = {
    style: new Proxy(style, {
      set(target, key, value) {
        if (key === "fontSize" && Number.parseFloat(value) !== TITLE_SIZE) steps.push(Number.parseFloat(value));
        return Reflect.set(target, key, value);
      },
    }),
    clientWidth: width,
    get scrollWidth() {
      return Math.ceil(chars * 0.6 * size());
    },
  };
  return { el: el as unknown as HTMLElement, steps };
}

describe("fitting the title to the bar", () => {
  it.each([
    // characters, box width, final size
    [8, 228, TITLE_SIZE], // "Settings" fits
    [13, 160, 20], // "Einstellungen" on a narrow phone
    [60, 228, TITLE_MIN_SIZE], // far too long: stops at the floor and is cut
  ])("%i characters in %i px end at %f px", (chars, width, size) => {
    const { el, steps } = fakeTitle(chars, width);
    expect(fitTitle(el)).toBe(size);
    expect(steps.length).toBeLessThanOrEqual(4);
    for (const s of steps) expect(s).toBeGreaterThanOrEqual(TITLE_MIN_SIZE);
  });

  it("starts again from the full size, so a wider bar lets the title grow back", () => {
    const { el } = fakeTitle(13, 160);
    fitTitle(el);
    (el as unknown as { clientWidth: number }).clientWidth = 300;
    expect(fitTitle(el)).toBe(TITLE_SIZE);
    expect(el.style.fontSize).toBe("28px");
  });
});
