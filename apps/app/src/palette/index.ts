// The command palette as the composition root mounts it.
export { CommandPalette } from "./CommandPalette";
export { useCommandPalette } from "@/commands/open-layers";
