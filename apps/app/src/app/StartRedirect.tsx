// The start path picks the screen to open: the start tab in the phone layout,
// Today otherwise.
import { Navigate } from "react-router";

import { useIsMobileShell } from "@/components/hooks";
import { useDevicePrefs } from "@/lib/prefs";
import { tabHref } from "@/lib/tab-config";

export default function StartRedirect() {
  const mobile = useIsMobileShell();
  const start = useDevicePrefs((s) => s.tabBar.start);
  return <Navigate to={mobile ? tabHref(start) : "/today"} replace />;
}
