// Copies the font files the app serves from its own origin into public/fonts,
// each family in its own folder next to its licence. The list of files is the
// set of /fonts/ addresses in src/theme/fonts.css, so the stylesheet and the
// copied files cannot drift apart. Runs at build time; nothing is fetched.
import { copyFileSync, existsSync, mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const appDir = fileURLToPath(new URL("..", import.meta.url));
const outDir = join(appDir, "public", "fonts");

// folder under /fonts/ → package and the package folder holding the font files
const SOURCES = {
  geist: ["@fontsource-variable/geist", "files"],
  onest: ["@fontsource-variable/onest", "files"],
  unbounded: ["@fontsource-variable/unbounded", "files"],
  manrope: ["@fontsource-variable/manrope", "files"],
  rubik: ["@fontsource-variable/rubik", "files"],
  "space-grotesk": ["@fontsource-variable/space-grotesk", "files"],
  "material-symbols": ["@material-symbols/font-400", "."],
};

/** The package folder, looked up the way Node does: in node_modules of each parent. */
function packageDir(name) {
  for (let dir = appDir; ; dir = dirname(dir)) {
    const candidate = join(dir, "node_modules", name);
    if (existsSync(join(candidate, "package.json"))) return candidate;
    if (dirname(dir) === dir) throw new Error(`[fonts] package ${name} is not installed`);
  }
}

const css = readFileSync(join(appDir, "src", "theme", "fonts.css"), "utf8");
const wanted = [...css.matchAll(/url\(\/fonts\/([^/]+)\/([^)]+)\)/g)].map((m) => [m[1], m[2]]);
if (wanted.length === 0) throw new Error("[fonts] no /fonts/ addresses found in fonts.css");

const folders = new Set();
for (const [folder, file] of wanted) {
  const source = SOURCES[folder];
  if (!source) throw new Error(`[fonts] no package known for /fonts/${folder}/`);
  const pkg = packageDir(source[0]);
  mkdirSync(join(outDir, folder), { recursive: true });
  copyFileSync(join(pkg, source[1], file), join(outDir, folder, file));
  if (!folders.has(folder)) {
    folders.add(folder);
    copyFileSync(join(pkg, "LICENSE"), join(outDir, folder, "LICENSE"));
  }
}
console.log(`[fonts] copied ${wanted.length} font files of ${folders.size} families into public/fonts`);
