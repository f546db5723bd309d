// Rectangles in window pixels under the interface zoom.
//
// The root layout zooms the page with CSS `zoom`. Inside a zoomed subtree
// WebKitGTK (2.50) reports getBoundingClientRect in the subtree's own unzoomed
// pixels, while Chromium reports window pixels; pointer clientX/clientY are
// window pixels on both. Anything that measures an element and places
// something by it, or compares it with the pointer, goes through `windowRect`.
// Once every engine we ship reports window pixels this file can shrink to a
// plain getBoundingClientRect.

export type WindowRect = { left: number; top: number; width: number; height: number; right: number; bottom: number };

let rectsAreZoomed: boolean | null = null;

/**
 * Whether this engine's rectangles inside a zoomed subtree already include the
 * zoom. Measured once with a probe of known width under zoom 2.
 */
export function engineRectsIncludeZoom(): boolean {
  if (rectsAreZoomed !== null) return rectsAreZoomed;
  if (typeof document === "undefined" || !document.body) return true;
  const outer = document.createElement("div");
  outer.style.cssText = "position:absolute;left:0;top:0;visibility:hidden;pointer-events:none;zoom:2";
  const inner = document.createElement("div");
  inner.style.cssText = "width:50px;height:1px";
  outer.appendChild(inner);
  document.body.appendChild(outer);
  const width = inner.getBoundingClientRect().width;
  outer.remove();
  // jsdom lays nothing out (width 0): treat it like a window-pixel engine.
  rectsAreZoomed = width === 0 || Math.abs(width - 100) < 1;
  return rectsAreZoomed;
}

/** For tests: forget the measured engine behaviour, or pin it. */
export function setEngineRectsIncludeZoom(value: boolean | null): void {
  rectsAreZoomed = value;
}

/** The product of the CSS zoom of the element and all its ancestors. */
export function effectiveZoom(el: Element): number {
  let zoom = 1;
  for (let node: Element | null = el; node; node = node.parentElement) {
    const z = Number.parseFloat(getComputedStyle(node).zoom || "1");
    if (Number.isFinite(z) && z > 0) zoom *= z;
  }
  return zoom;
}

/**
 * The element's rectangle in window pixels on either engine. Our zoomed roots
 * start at the window's origin, so scaling the local rectangle is exact.
 */
export function windowRect(el: Element): WindowRect {
  const r = el.getBoundingClientRect();
  const k = engineRectsIncludeZoom() ? 1 : effectiveZoom(el);
  const left = r.left * k;
  const top = r.top * k;
  const width = r.width * k;
  const height = r.height * k;
  return { left, top, width, height, right: left + width, bottom: top + height };
}
