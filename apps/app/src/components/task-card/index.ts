export { asksQuality, checkPressAction, showsAlreadyCheckedIn, type CheckPress } from "./check-press";
export { deadlineLine, type DeadlineLine } from "./deadline-line";
export { QualityDialog, useQualityPrompt, type QualityDialogProps, type QualityPrompt } from "./QualityDialog";
export { TaskCard, type TaskCardProps } from "./TaskCard";
export { TASK_CARD_TEXT } from "./texts";
