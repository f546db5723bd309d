// The progress sections as other features use them: the strip, the swipeable
// page and whether the current screen is hosted under the Progress tab.
export { ProgressSections } from "./ProgressSections";
export { SectionPage } from "./SectionPage";
export { progressStartHref, rememberedSection, rememberSection } from "./sections";
export { isHostedSection, useProgressSection } from "./use-progress-section";
