// Mounted with whatever the root layout shows first; fades the launch screen.
import { useEffect } from "react";

import { dismissLaunchScreen } from "./boot";

export function BootSplash() {
  useEffect(() => {
    dismissLaunchScreen();
  }, []);
  return null;
}
