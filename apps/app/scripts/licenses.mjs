// The licence list of what the build really ships, generated while the
// bundle is written: the npm packages whose modules ended up in the page's
// chunks, the font families the page serves, and the Debian packages of the
// libraries the desktop program links (read from the native build files).
// The page imports `@/generated/licenses.json` on demand; the file in the
// source holds an empty list, and the chunk that carries it is filled here.
import { execFileSync } from "node:child_process";
import { existsSync, readdirSync, readFileSync, realpathSync, statSync } from "node:fs";
import { dirname, join, sep } from "node:path";
import { fileURLToPath } from "node:url";

const appDir = fileURLToPath(new URL("..", import.meta.url));
const desktopDir = join(appDir, "..", "desktop");
const LIST_MODULE = /[\\/]src[\\/]generated[\\/]licenses\.json$/;
const APP_ENTRY = /[\\/]src[\\/]app[\\/]main\.tsx$/;

const LICENSE_FILE = /^(licen[cs]e|copying|notice)([.-].*)?$/i;

const collator = new Intl.Collator("en", { sensitivity: "base", numeric: false });

/** Ascending version order, numeric parts compared as numbers. */
function compareVersions(a = "", b = "") {
  const pa = a.split(/[.+~-]/);
  const pb = b.split(/[.+~-]/);
  for (let i = 0; i < Math.max(pa.length, pb.length); i++) {
    const x = pa[i] ?? "";
    const y = pb[i] ?? "";
    const nx = /^\d+$/.test(x) ? Number(x) : NaN;
    const ny = /^\d+$/.test(y) ? Number(y) : NaN;
    const c = !Number.isNaN(nx) && !Number.isNaN(ny) ? nx - ny : x.localeCompare(y);
    if (c !== 0) return c;
  }
  return 0;
}

export function compareEntries(a, b) {
  return collator.compare(a.name, b.name) || a.name.localeCompare(b.name) || compareVersions(a.version, b.version);
}

/** Copyright lines of a licence or notice text, in the order found. */
export function copyrightLines(text) {
  const out = [];
  for (const raw of text.split("\n")) {
    const line = raw.trim().replace(/^Copyright:\s*/, "Copyright ");
    // A copyright line names a year or a (c) mark; prose that merely uses the word does not.
    if (/^(copyright|\(c\)|©)\s/i.test(line) && /\d{4}|\(c\)|©/i.test(line) && !out.includes(line)) out.push(line);
  }
  return out;
}

function normaliseText(text) {
  return text.replace(/\r\n?/g, "\n").replace(/\s+$/, "") + "\n";
}

// ---- npm packages ----

/** The package folder of a bundled module, or null for the app's own source. */
function packageRoot(id) {
  const clean = id.replace(/^\0/, "").split("?")[0];
  const at = clean.lastIndexOf(`${sep}node_modules${sep}`);
  if (at < 0) return null;
  const rest = clean.slice(at + 14).split(sep);
  const depth = rest[0].startsWith("@") ? 2 : 1;
  return clean.slice(0, at + 14) + rest.slice(0, depth).join(sep);
}

function licenseFiles(dir) {
  if (!existsSync(dir)) return [];
  return readdirSync(dir)
    .filter((f) => LICENSE_FILE.test(f) && statSync(join(dir, f)).isFile())
    .sort((a, b) => Number(/notice/i.test(a)) - Number(/notice/i.test(b)) || a.localeCompare(b));
}

function declaredLicense(pkg) {
  if (typeof pkg.license === "string") return pkg.license;
  if (pkg.license && typeof pkg.license.type === "string") return pkg.license.type;
  if (Array.isArray(pkg.licenses)) return pkg.licenses.map((l) => l.type ?? l).join(" OR ");
  return "";
}

/** A package's entry from its package.json and its own licence and notice files. */
function npmEntry(dir, { withVersion = true, name } = {}) {
  const pkg = JSON.parse(readFileSync(join(dir, "package.json"), "utf8"));
  const files = licenseFiles(dir);
  const text = files.map((f) => normaliseText(readFileSync(join(dir, f), "utf8"))).join("\n");
  const entry = { name: name ?? pkg.name, ...(withVersion ? { version: String(pkg.version ?? "") } : {}), license: declaredLicense(pkg), copyright: copyrightLines(text), text };
  return entry;
}

// ---- fonts ----

/** The families the page serves, read off the same stylesheet that copy-fonts.mjs copies from. */
function fontEntries() {
  const css = readFileSync(join(appDir, "src", "theme", "fonts.css"), "utf8");
  const folders = new Set([...css.matchAll(/url\(\/fonts\/([^/]+)\//g)].map((m) => m[1]));
  const copy = readFileSync(join(appDir, "scripts", "copy-fonts.mjs"), "utf8");
  const out = [];
  for (const folder of folders) {
    const source = new RegExp(`"?${folder.replace(/[-]/g, "\\-")}"?:\\s*\\["([^"]+)"`).exec(copy);
    if (!source) throw new Error(`[licenses] no package known for the font folder ${folder}`);
    const dir = packageDirOf(source[1]);
    const family = [...css.matchAll(/font-family:\s*"([^"]+)";[\s\S]*?url\(\/fonts\/([^/]+)\//g)].find((m) => m[2] === folder)?.[1] ?? folder;
    out.push(npmEntry(dir, { withVersion: false, name: family }));
  }
  return out;
}

function packageDirOf(name) {
  for (let dir = appDir; ; dir = dirname(dir)) {
    const candidate = join(dir, "node_modules", name);
    if (existsSync(join(candidate, "package.json"))) return candidate;
    if (dirname(dir) === dir) throw new Error(`[licenses] package ${name} is not installed`);
  }
}

// ---- the desktop program's libraries ----

function run(cmd, args) {
  return execFileSync(cmd, args, { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }).trim();
}

function cmakeFiles(dir) {
  const out = [];
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    const full = join(dir, e.name);
    if (e.isDirectory()) out.push(...cmakeFiles(full));
    else if (e.name === "CMakeLists.txt") out.push(full);
  }
  return out;
}

/** The files the program links, named by the native build: pkg-config modules, OpenSSL, the JSON header. */
function linkedFiles() {
  const files = new Set();
  for (const file of cmakeFiles(join(desktopDir, "src"))) {
    const text = readFileSync(file, "utf8");
    for (const m of text.matchAll(/pkg_check_modules\(\s*\w+([^)]*)\)/g)) {
      const modules = m[1].split(/\s+/).filter((w) => w && !/^[A-Z_]+$/.test(w));
      for (const mod of modules) {
        const libdir = run("pkg-config", ["--variable=libdir", mod]);
        for (const flag of run("pkg-config", ["--libs-only-l", mod]).split(/\s+/)) {
          if (!flag.startsWith("-l")) continue;
          const so = join(libdir, `lib${flag.slice(2)}.so`);
          if (existsSync(so)) files.add(realpathSync(so));
        }
      }
    }
    if (/find_package\(OpenSSL/.test(text)) {
      const libdir = run("pkg-config", ["--variable=libdir", "libcrypto"]);
      files.add(realpathSync(join(libdir, "libcrypto.so")));
    }
    if (/nlohmann_json::nlohmann_json/.test(text) && existsSync("/usr/include/nlohmann/json.hpp")) files.add("/usr/include/nlohmann/json.hpp");
  }
  return [...files];
}

/** The licence a Debian copyright file declares for its main files. */
export function debianLicense(text) {
  const stanzas = text.split(/\n\s*\n/);
  const main = stanzas.find((s) => /^Files:\s*\*\s*$/m.test(s)) ?? stanzas.find((s) => /^License:/m.test(s) && /^Files:/m.test(s));
  const declared = main ? /^License:\s*(.+)$/m.exec(main)?.[1]?.trim() : undefined;
  if (declared) return declared;
  const rules = [
    [/GNU Lesser General Public License[\s\S]{0,200}version 2\.1|LGPL-2\.1|LGPL v2\.1/i, "LGPL-2.1+"],
    [/GNU Lesser General Public License[\s\S]{0,200}version 3|LGPL-3/i, "LGPL-3+"],
    [/GNU (Library|Lesser) General Public License/i, "LGPL-2+"],
    [/GNU General Public License/i, "GPL-2+"],
    [/Apache License/i, "Apache-2.0"],
    [/Mozilla Public License/i, "MPL-2.0"],
    [/Permission is hereby granted, free of charge/i, "MIT"],
    [/Redistribution and use in source and binary forms/i, "BSD"],
    [/public domain/i, "public-domain"],
  ];
  return rules.find(([re]) => re.test(text))?.[1] ?? "";
}

/** The Debian package that installed each file, asked in one call (merged /usr: either spelling). */
function owners(files) {
  const variants = files.flatMap((f) => (f.startsWith("/usr/") ? [f, f.slice(4)] : [f]));
  let out = "";
  try {
    out = execFileSync("dpkg", ["-S", ...variants], { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  } catch (error) {
    // dpkg exits non-zero when one spelling is unknown, and still prints the others.
    out = String(error.stdout ?? "");
  }
  const byPath = new Map();
  for (const line of out.split("\n")) {
    const m = /^([^:,]+)(?::[\w-]+)?(?:, [^:]+)*: (.+)$/.exec(line.trim());
    if (m) byPath.set(m[2], m[1]);
  }
  return [...new Set(files.map((f) => byPath.get(f) ?? byPath.get(f.slice(4))).filter(Boolean))];
}

function desktopEntries() {
  const packages = owners(linkedFiles());
  const versions = new Map(
    run("dpkg-query", ["-W", "-f=${Package} ${Version}\\n", ...packages])
      .split("\n")
      .map((l) => l.split(" ")),
  );
  return packages.map((owner) => {
    const copyrightFile = `/usr/share/doc/${owner}/copyright`;
    const text = existsSync(copyrightFile) ? normaliseText(readFileSync(copyrightFile, "utf8")) : "";
    return { name: owner, version: versions.get(owner) ?? "", license: debianLicense(text), copyright: copyrightLines(text), text };
  });
}

// ---- the list ----

/**
 * A package that carries no licence file of its own (drizzle-orm publishes
 * none) gets the text another shipped package carries for the same licence;
 * a licence nobody ships a text for stops the build.
 */
function withTexts(groups) {
  const known = new Map();
  for (const e of Object.values(groups).flat()) {
    if (!e.text || !e.license) continue;
    const texts = known.get(e.license) ?? new Map();
    texts.set(e.text, (texts.get(e.text) ?? 0) + 1);
    known.set(e.license, texts);
  }
  const out = {};
  for (const [group, entries] of Object.entries(groups)) {
    out[group] = entries.map((e) => {
      if (e.text.trim()) return e;
      const texts = [...(known.get(e.license)?.entries() ?? [])].sort((a, b) => b[1] - a[1]);
      if (texts.length === 0) throw new Error(`[licenses] ${e.name} carries no licence text and no shipped package has one for ${e.license || "its licence"}`);
      return { ...e, text: texts[0][0] };
    });
  }
  return out;
}

/**
 * Stores every distinct text once under a key: the licence, or for a second
 * text under the same licence the licence and "#2", "#3"… by descending use.
 */
export function assembleList(groups) {
  groups = withTexts(groups);
  const byLicense = new Map();
  for (const entries of Object.values(groups)) {
    for (const e of entries) {
      const id = e.license || e.name;
      if (!byLicense.has(id)) byLicense.set(id, new Map());
      const texts = byLicense.get(id);
      texts.set(e.text, (texts.get(e.text) ?? 0) + 1);
    }
  }
  const keyOf = new Map();
  for (const [id, texts] of byLicense) {
    [...texts.entries()]
      .sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0]))
      .forEach(([text], i) => keyOf.set(`${id}\u0000${text}`, i === 0 ? id : `${id}#${i + 1}`));
  }
  const texts = {};
  const keys = [...new Set(keyOf.values())].sort((a, b) => a.toLowerCase().localeCompare(b.toLowerCase()));
  const textOfKey = new Map([...keyOf.entries()].map(([k, key]) => [key, k.slice(k.indexOf("\u0000") + 1)]));
  for (const key of keys) texts[key] = textOfKey.get(key);
  const out = { texts };
  for (const [group, entries] of Object.entries(groups)) {
    const seen = new Set();
    out[group] = entries
      .filter((e) => {
        const id = `${e.name}@${e.version ?? ""}`;
        if (seen.has(id)) return false;
        seen.add(id);
        return true;
      })
      .sort(compareEntries)
      .map((e) => ({ name: e.name, ...(e.version !== undefined ? { version: e.version } : {}), license: e.license, copyright: e.copyright, text: keyOf.get(`${e.license || e.name}\u0000${e.text}`) }));
  }
  return out;
}

/** The npm packages the chunks of the bundle hold modules of. */
export function bundledPackages(moduleIds) {
  const roots = new Set();
  for (const id of moduleIds) {
    const root = packageRoot(id);
    if (root && existsSync(join(root, "package.json"))) roots.add(root);
  }
  return [...roots].map((dir) => npmEntry(dir)).filter((e) => e.name);
}

/**
 * Worker scripts are bundled on their own, so the modules they ship are
 * gathered by a second plugin in the worker build and join the page's list.
 */
const workerModuleIds = new Set();

export function workerModulesPlugin() {
  return {
    name: "morvanith-license-list-worker",
    apply: "build",
    generateBundle(_options, bundle) {
      for (const c of Object.values(bundle)) if (c.type === "chunk") for (const id of c.moduleIds ?? Object.keys(c.modules ?? {})) workerModuleIds.add(id);
    },
  };
}

export function licenseListPlugin() {
  return {
    name: "morvanith-license-list",
    apply: "build",
    generateBundle(_options, bundle) {
      const chunks = Object.values(bundle).filter((c) => c.type === "chunk");
      const target = chunks.find((c) => (c.facadeModuleId && LIST_MODULE.test(c.facadeModuleId)) || (c.moduleIds ?? Object.keys(c.modules ?? {})).some((id) => LIST_MODULE.test(id)));
      if (!target) {
        // A build of the development gallery alone has no licence screen to fill.
        const appBuild = chunks.some((c) => c.facadeModuleId && APP_ENTRY.test(c.facadeModuleId));
        if (appBuild) throw new Error("[licenses] no chunk carries the licence list");
        return;
      }
      if (target.isEntry || (target.moduleIds ?? Object.keys(target.modules)).length !== 1) throw new Error("[licenses] the licence list must be a chunk of its own");
      const ids = [...chunks.flatMap((c) => c.moduleIds ?? Object.keys(c.modules ?? {})), ...workerModuleIds];
      const list = assembleList({ fonts: fontEntries(), webPackages: bundledPackages(ids), desktopPackages: desktopEntries() });
      target.code = `export default JSON.parse(${JSON.stringify(JSON.stringify(list))});\n`;
      const count = list.fonts.length + list.webPackages.length + list.desktopPackages.length;
      console.log(`[licenses] ${count} entries, ${Object.keys(list.texts).length} texts in ${target.fileName}`);
    },
  };
}
