// Keyboard shortcuts as the rest of the app sees them.
export { ShortcutsHost } from "./ShortcutsHost";
export { useShortcutHandlers, hasShortcutHandler, runShortcut } from "./handlers";
export { useShortcutsHelp } from "@/commands/open-layers";
export { SHORTCUT_UI } from "./texts";
