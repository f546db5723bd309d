// Settings the page's build and its tests share, declared once: the `@/`
// alias and the program version, read from the repository's VERSION file
// (the native build reads the same file).
import { readFileSync } from "node:fs";
import { fileURLToPath, URL } from "node:url";

export const alias = { "@": fileURLToPath(new URL("./src", import.meta.url)) };

export const version = readFileSync(new URL("../../VERSION", import.meta.url), "utf8").trim();

if (!/^\d+\.\d+\.\d+$/.test(version)) throw new Error(`[build] VERSION must read major.minor.patch, found "${version}"`);

/** Compile-time constants of the page; `src/types/build.d.ts` declares them. */
export const define = { __MORVANITH_VERSION__: JSON.stringify(version) };
