// Mounted with whatever the root layout shows first; fades the launch screen.
import { useEffect } from "react";

import { dismissLaunchScreen } from "./boot";

export function BootSplash() {
  useEffect(() => {
    dismissLaunchScreen();
  }, []);
  return null;
}

/** Fonts count as ready at once: their faces come with the global stylesheet. */
export function useAppFonts(): true {
  return true;
}
