/** What the shell tells about the program itself. */
import { invoke } from "@/platform/shell";

export const getName = () => invoke<string>("plugin:app|name");
export const getVersion = () => invoke<string>("plugin:app|version");
export const getIdentifier = () => invoke<string>("plugin:app|identifier");
export const getFrameworkVersion = () => invoke<string>("plugin:app|framework_version");
