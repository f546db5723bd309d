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
