// "/progress" opens the progress screen the Progress tab hosts first, or the
// one the user had open last.
import { Navigate } from "react-router";

import { useDevicePrefs } from "@/lib/prefs";
import { progressStartHref } from "@/progress";

export default function ProgressRedirect() {
  const tabs = useDevicePrefs((s) => s.tabBar.tabs);
  return <Navigate to={progressStartHref(tabs)} replace />;
}
