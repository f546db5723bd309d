// The folder that holds the encrypted database: the user may move it to a
// folder of their own (desktop shell only). The page remembers the choice and
// hands it to the shell on every start; the shell itself keeps no memory of it.
import { getCustomDataDir, getStoredLocale, removeLocal, StorageKey, writeLocal } from "@/lib/prefs";
import type { Locale } from "@/lib/languages";
import { dbRelocate } from "@/platform/commands";
import { open } from "@/platform/plugins/dialog";
import { appDataDir, join } from "@/platform/plugins/path";
import { isDesktopShell } from "@/platform/shell";

export { getCustomDataDir };

export const DATA_FILE_NAME = "morvanith.db";
export const DEFAULT_DATA_FOLDER = "morvanith";

export const DATA_DIR_DIALOG_TITLE: Readonly<Record<Locale, string>> = {
  en: "Choose a data folder for morvanith",
  ru: "Выбери папку для данных morvanith",
  uk: "Обери теку для даних morvanith",
  ro: "Alege un dosar pentru datele morvanith",
  de: "Wähle einen Datenordner für morvanith",
  fr: "Choisis un dossier pour les données de morvanith",
  es: "Elige una carpeta para los datos de morvanith",
};

export const DEFAULT_DATA_DIR_NAME: Readonly<Record<Locale, string>> = {
  en: "Default app folder",
  ru: "Папка приложения по умолчанию",
  uk: "Тека застосунку за замовчуванням",
  ro: "Dosarul implicit al aplicației",
  de: "Standardordner der App",
  fr: "Dossier par défaut de l'app",
  es: "Carpeta predeterminada de la app",
};

/**
 * Lets the user pick a folder and moves the database there. Resolves with
 * the folder, or null when nothing was chosen (or outside the shell).
 * Rejects with the shell's text when the move fails; the choice is then not
 * remembered, so the next start opens the previous folder again.
 */
export async function chooseDataDir(): Promise<string | null> {
  if (!isDesktopShell()) return null;
  const picked: unknown = await open({ directory: true, multiple: false, title: DATA_DIR_DIALOG_TITLE[getStoredLocale()] });
  if (typeof picked !== "string" || picked === "") return null;
  await dbRelocate(picked);
  writeLocal(StorageKey.customDataDir, picked);
  return picked;
}

/** Forgets the chosen folder. The caller first moves the database back (`db_relocate` with null). */
export function clearCustomDataDir(): void {
  removeLocal(StorageKey.customDataDir);
}

/** The chosen folder, or the default folder's name in the interface language. */
export function getDataDirForDisplay(): string {
  return getCustomDataDir() ?? DEFAULT_DATA_DIR_NAME[getStoredLocale()];
}

/** The full path of the database file (desktop shell only). */
export async function getCurrentDataFilePath(): Promise<string> {
  const custom = getCustomDataDir();
  return custom ? join(custom, DATA_FILE_NAME) : join(await appDataDir(), DEFAULT_DATA_FOLDER, DATA_FILE_NAME);
}
