import type { Plugin } from "vite";

export type GeneratedEntry = { name: string; version?: string; license: string; copyright: string[]; text: string };
export type GeneratedList = { texts: Record<string, string>; fonts: GeneratedEntry[]; webPackages: GeneratedEntry[]; desktopPackages: GeneratedEntry[] };

export function licenseListPlugin(): Plugin;
export function workerModulesPlugin(): Plugin;
export function assembleList(groups: Record<string, GeneratedEntry[]>): GeneratedList;
export function compareEntries(a: { name: string; version?: string }, b: { name: string; version?: string }): number;
export function copyrightLines(text: string): string[];
export function debianLicense(text: string): string;
export function bundledPackages(moduleIds: readonly string[]): GeneratedEntry[];
