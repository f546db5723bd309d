// The window's width tier as a hook, re-read on every resize.
import { useEffect, useState } from "react";

import { breakpointState, type BreakpointState } from "@/lib/breakpoints";
import { addWindowListener, hasDom, removeWindowListener } from "@/lib/platform";

function currentSize(): [number, number] {
  return hasDom ? [window.innerWidth, window.innerHeight] : [0, 0];
}

export function useBreakpoint(): BreakpointState {
  const [size, setSize] = useState(currentSize);
  useEffect(() => {
    const onResize = () => {
      const next = currentSize();
      setSize((prev) => (prev[0] === next[0] && prev[1] === next[1] ? prev : next));
    };
    addWindowListener("resize", onResize);
    onResize();
    return () => removeWindowListener("resize", onResize);
  }, []);
  return breakpointState(size[0], size[1]);
}
