// The command palette as other features see it.
export { useCommandPalette } from "./state";
