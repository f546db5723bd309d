// What other features use of the task screens: the one completion flow
// (quality question, toast with Undo, close chain stage → plan → goal).
export {
  completionToast,
  flowStep,
  followUpOf,
  IDLE,
  QUALITY_DIFFICULTIES,
  stageClosedText,
  toggleAction,
  type CompletionFollowUp,
  type CompletionTexts,
  type FlowActions,
  type FlowEvent,
  type FlowState,
  type FlowStep,
  type FlowToast,
} from "./completion/flow";
export { CompletionDialogs, followUpSubtitle, followUpTitle, useCompletionFlow, type CompletionFlow } from "./completion/CompletionFlow";
export { byDue, dueText } from "./sort";
export { PRIORITY_LABELS, quoted, TASK_LIST_TEXT, withQuotedTitles, type QuotingKey, type TaskListTexts } from "./texts";
