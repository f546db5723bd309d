// Whether the current progress screen is one of several under the Progress
// tab, which decides whether it shows the section strip and can be swiped.
import { useLocation } from "react-router";

import { PROGRESS_LABEL } from "@/commands/labels";
import { useIsMobileShell } from "@/components/hooks";
import { useDevicePrefs } from "@/lib/prefs";
import { activeTab, progressSections } from "@/lib/tab-config";
import { useAppStore } from "@/store";

export function isHostedSection(mobileShell: boolean, path: string, tabs: readonly string[]): boolean {
  return mobileShell && activeTab(path, tabs) === "progress" && progressSections(tabs).length > 1;
}

export function useProgressSection(): { hosted: boolean; title: string } {
  const mobile = useIsMobileShell();
  const { pathname } = useLocation();
  const tabs = useDevicePrefs((s) => s.tabBar.tabs);
  const locale = useAppStore((s) => s.locale);
  return { hosted: isHostedSection(mobile, pathname, tabs), title: PROGRESS_LABEL[locale] };
}
