// What other features take from habits: the edit form and the form card the
// creation screens share.
export { HabitFormModal } from "./HabitFormModal";
export { DiscardConfirm, FormCard, tintButton, type DiscardTexts } from "./FormCard";
export { cardStyle, Hairline, ScreenScroll, Section } from "./frame";
export { useLeave } from "./NewHabitScreen";
export { readWholeNumber } from "./rules";
