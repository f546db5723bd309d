// The frame's pieces other features use: the toast, the room floating
// messages take, the create sheet's state and the app's own Back/Forward history.
export { pressUndo, TOAST_PLAIN_MS, TOAST_UNDO_MS, useToast, type ToastValue } from "./toast-store";
export { useCreateMenu } from "./create-menu";
export { useNavHistory, type NavHistory } from "./history";
export { floatingGap, floatingStrip, useFloatingRoom } from "./floating-room";
