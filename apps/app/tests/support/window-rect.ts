// A script for the page that gives an element's rectangle in window pixels on
// either engine: inside a zoomed subtree WebKitGTK reports rectangles in the
// subtree's own pixels and Chromium in window pixels, so the script measures
// the engine once with a probe (the same way the app's geometry module does).
export const WINDOW_RECT_SCRIPT = `
  function windowRect(el) {
    const outer = document.createElement("div");
    outer.style.cssText = "position:absolute;left:0;top:0;visibility:hidden;zoom:2";
    const inner = document.createElement("div");
    inner.style.cssText = "width:50px;height:1px";
    outer.appendChild(inner);
    document.body.appendChild(outer);
    const includesZoom = Math.abs(inner.getBoundingClientRect().width - 100) < 1;
    outer.remove();
    let k = 1;
    if (!includesZoom) for (let n = el; n; n = n.parentElement) k *= Number.parseFloat(getComputedStyle(n).zoom || "1") || 1;
    const r = el.getBoundingClientRect();
    return { left: r.left * k, top: r.top * k, right: r.right * k, bottom: r.bottom * k };
  }
`;

export type Rect = { left: number; top: number; right: number; bottom: number };

// A script for the page (with WINDOW_RECT_SCRIPT before it) that hands
// `done` an element's window rectangle once it holds still: the same over
// three animation frames while no transition or finite animation runs. A
// rectangle read while the layout is still moving (a transition that a
// change just started, a rise-in, a row that re-wraps as a column's width
// animates) sends the pointer to where the element no longer is. An
// animation that never ends (a spinner) does not count; after `waitMs` the
// rectangle of the last frames is handed over as it is.
export const STILL_RECT_SCRIPT = `
  function whenStill(el, done, waitMs = 3000) {
    const until = performance.now() + waitMs;
    const moving = () =>
      document.getAnimations().some((a) => a.playState === "running" && a.effect?.getComputedTiming().endTime !== Infinity);
    let last = "";
    let same = 0;
    const frame = () => {
      const r = windowRect(el);
      const key = [r.left, r.top, r.right, r.bottom].join();
      same = key === last ? same + 1 : 0;
      last = key;
      if (same >= 2 && (!moving() || performance.now() > until)) done(r);
      else requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  }
`;
