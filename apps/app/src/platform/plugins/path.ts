/** The shell's path queries. The numbers match the shell's own list. */
import { invoke } from "@/platform/shell";

export enum BaseDirectory {
  Audio = 1,
  Cache = 2,
  Config = 3,
  Data = 4,
  LocalData = 5,
  Document = 6,
  Download = 7,
  Picture = 8,
  Public = 9,
  Video = 10,
  Resource = 11,
  Temp = 12,
  AppConfig = 13,
  AppData = 14,
  AppLocalData = 15,
  AppCache = 16,
  AppLog = 17,
  Desktop = 18,
  Executable = 19,
  Font = 20,
  Home = 21,
  Runtime = 22,
  Template = 23,
}

export function resolveDirectory(directory: BaseDirectory, path?: string): Promise<string> {
  return invoke<string>("plugin:path|resolve_directory", { directory, ...(path ? { path } : {}) });
}

/** The per-user application-data folder; the default data folder "morvanith" lives under it. */
export const appDataDir = () => resolveDirectory(BaseDirectory.AppData);
export const desktopDir = () => resolveDirectory(BaseDirectory.Desktop);
export const documentDir = () => resolveDirectory(BaseDirectory.Document);

export const join = (...paths: string[]) => invoke<string>("plugin:path|join", { paths });
export const normalize = (path: string) => invoke<string>("plugin:path|normalize", { path });
export const dirname = (path: string) => invoke<string>("plugin:path|dirname", { path });
export const basename = (path: string, ext?: string) => invoke<string>("plugin:path|basename", { path, ...(ext ? { ext } : {}) });
export const extname = (path: string) => invoke<string>("plugin:path|extname", { path });
export const isAbsolute = (path: string) => invoke<boolean>("plugin:path|is_absolute", { path });
