// The stack of layers that float above the page (dialogs, sheets, overlay
// routes, drop-downs) and the one Escape handler for all of them.
//
// One Escape press closes exactly one layer. Modal layers close when Escape is
// released; drop-downs close when it is pressed. Handled separately, a
// drop-down inside an overlay form would close on key-down and the form under
// it on the same press's key-up, losing what was typed. So the layer that is
// on top at key-down owns the whole press: a drop-down closes at once and the
// release is swallowed; a modal closes at the release only if it is still on
// top.
import { useEffect, useRef } from "react";

export type LayerKind = "modal" | "dropdown";

type Layer = { id: number; kind: LayerKind; close: () => void };

const stack: Layer[] = [];
let nextId = 1;
let pressOwner: number | null = null;
let installed = false;

function onKeyDown(event: KeyboardEvent): void {
  if (event.key !== "Escape" || event.repeat) return;
  const top = stack[stack.length - 1];
  if (!top) {
    pressOwner = null;
    return;
  }
  pressOwner = top.id;
  if (top.kind === "dropdown") {
    event.preventDefault();
    top.close();
  }
}

function onKeyUp(event: KeyboardEvent): void {
  if (event.key !== "Escape") return;
  const owner = pressOwner;
  pressOwner = null;
  const top = stack[stack.length - 1];
  // A release without its press here (held before the layer opened) closes nothing.
  if (!top || owner !== top.id || top.kind !== "modal") return;
  event.preventDefault();
  top.close();
}

function install(): void {
  if (installed || typeof window === "undefined") return;
  installed = true;
  window.addEventListener("keydown", onKeyDown);
  window.addEventListener("keyup", onKeyUp);
}

/** Pushes a layer; returns the function that removes it. */
export function pushLayer(kind: LayerKind, close: () => void): { remove: () => void } {
  install();
  const layer: Layer = { id: nextId++, kind, close };
  stack.push(layer);
  const handle = {
    remove: () => {
      const i = stack.indexOf(layer);
      if (i >= 0) stack.splice(i, 1);
    },
  };
  handles.set(handle, layer);
  return handle;
}

/** Whether the layer `pushLayer` gave this handle for is the topmost one. */
export function isTopLayer(handle: { remove: () => void } | null): boolean {
  const top = stack[stack.length - 1];
  return !!top && !!handle && handles.get(handle) === top;
}

const handles = new WeakMap<{ remove: () => void }, Layer>();

/**
 * Registers a layer while `open` is true; Escape calls the latest `onClose`.
 * Returns a function that says whether the layer is now the topmost.
 */
export function useLayer(kind: LayerKind, open: boolean, onClose: () => void): () => boolean {
  const close = useRef(onClose);
  close.current = onClose;
  const handle = useRef<{ remove: () => void } | null>(null);
  useEffect(() => {
    if (!open) return;
    const layer = pushLayer(kind, () => close.current());
    handle.current = layer;
    return () => {
      layer.remove();
      if (handle.current === layer) handle.current = null;
    };
  }, [kind, open]);
  return () => isTopLayer(handle.current);
}
