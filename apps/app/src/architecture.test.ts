// The import graph of the page's source, read with the TypeScript compiler's
// own module resolution (the `@/` alias included), held to the direction of
// the layers: app → routes → features → commands, components → store → db,
// platform → rules, lib, types. Type-only imports count: a cycle through types
// still ties two modules together.
import { readdirSync, readFileSync } from "node:fs";
import { dirname, join, relative, sep } from "node:path";
import { fileURLToPath } from "node:url";

import ts from "typescript";
import { describe, expect, it } from "vitest";

import { ROUTE_TABLE } from "@/app/route-table";

const appDir = join(dirname(fileURLToPath(import.meta.url)), "..");
const srcDir = join(appDir, "src");

/** Folders that are layers, not features; every other top-level folder is a feature. */
const LAYERS = new Set(["app", "routes", "commands", "components", "store", "rules", "db", "platform", "lib", "theme", "types", "gallery", "generated"]);
/** Folders whose features sit one level deeper. */
const GROUPS = new Set(["integrations"]);
const REACT = /^(react|react-dom|react-router|motion)(\/|$)/;

function compilerOptions(): ts.CompilerOptions {
  const configPath = join(appDir, "tsconfig.json");
  const config = ts.readConfigFile(configPath, ts.sys.readFile);
  return ts.parseJsonConfigFileContent(config.config, ts.sys, appDir).options;
}

function walk(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const full = join(dir, e.name);
    if (e.isDirectory()) return walk(full);
    return /\.tsx?$/.test(e.name) && !e.name.endsWith(".d.ts") ? [full] : [];
  });
}

const isTest = (rel: string) => /\.(test|bench)\.tsx?$/.test(rel);

/** `target` is source-relative for a module of the page, `outside` the app-relative path of one outside it. */
type Edge = { specifier: string; target: string | null; outside: string | null; external: string | null };

/** Source-relative path with forward slashes, or null outside the source folder. */
function srcRel(file: string): string | null {
  const rel = relative(srcDir, file);
  return rel.startsWith("..") ? null : rel.split(sep).join("/");
}

function buildGraph() {
  const options = compilerOptions();
  const host = ts.createCompilerHost(options);
  const graph = new Map<string, Edge[]>();
  for (const file of walk(srcDir)) {
    const rel = srcRel(file)!;
    const info = ts.preProcessFile(readFileSync(file, "utf8"), true, true);
    const edges: Edge[] = info.importedFiles.map(({ fileName: specifier }) => {
      const resolved = ts.resolveModuleName(specifier, file, options, host).resolvedModule;
      if (!resolved || resolved.isExternalLibraryImport) return { specifier, target: null, outside: null, external: specifier };
      const target = srcRel(resolved.resolvedFileName);
      const outside = target === null ? relative(appDir, resolved.resolvedFileName).split(sep).join("/") : null;
      return { specifier, target, outside, external: null };
    });
    graph.set(rel, edges);
  }
  return graph;
}

const graph = buildGraph();
const productFiles = [...graph.keys()].filter((f) => !isTest(f));

function top(rel: string): string {
  return rel.split("/")[0];
}

/** The feature a file belongs to ("integrations/google-calendar"), or null for a layer. */
function featureOf(rel: string): string | null {
  const parts = rel.split("/");
  if (parts.length < 2 || LAYERS.has(parts[0])) return null;
  return GROUPS.has(parts[0]) && parts.length > 2 ? `${parts[0]}/${parts[1]}` : parts[0];
}

/** The pure schedule engine: the files directly in the schedule folder. */
const isScheduleEngine = (rel: string) => /^schedule\/[^/]+\.ts$/.test(rel);

function violations(from: (rel: string) => boolean, bad: (edge: Edge, rel: string) => string | null): string[] {
  const out: string[] = [];
  for (const rel of productFiles.filter(from)) {
    for (const edge of graph.get(rel)!) {
      const why = bad(edge, rel);
      if (why) out.push(`${rel} → ${edge.specifier}: ${why}`);
    }
  }
  return out;
}

function cycles(): string[][] {
  // Tarjan's strongly connected components over the product files.
  let index = 0;
  const idx = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const on = new Set<string>();
  const found: string[][] = [];
  const product = new Set(productFiles);
  const visit = (v: string) => {
    idx.set(v, index);
    low.set(v, index);
    index++;
    stack.push(v);
    on.add(v);
    for (const { target: w } of graph.get(v)!) {
      if (!w || !product.has(w)) continue;
      if (!idx.has(w)) {
        visit(w);
        low.set(v, Math.min(low.get(v)!, low.get(w)!));
      } else if (on.has(w)) low.set(v, Math.min(low.get(v)!, idx.get(w)!));
    }
    if (low.get(v) === idx.get(v)) {
      const scc: string[] = [];
      let w: string;
      do {
        w = stack.pop()!;
        on.delete(w);
        scc.push(w);
      } while (w !== v);
      const selfLoop = graph.get(v)!.some((e) => e.target === v);
      if (scc.length > 1 || selfLoop) found.push(scc.sort());
    }
  };
  for (const v of productFiles) if (!idx.has(v)) visit(v);
  return found;
}

const inside = (edge: Edge, ...folders: string[]) => edge.target !== null && folders.includes(top(edge.target));
const intoFeature = (edge: Edge) => edge.target !== null && featureOf(edge.target) !== null;

describe("import graph", () => {
  it("resolves every import of the source", () => {
    const unresolved = [...graph.entries()].flatMap(([rel, edges]) =>
      edges
        // Style sheets are the bundler's business; the compiler resolves modules only.
        .filter((e) => e.external !== null && (e.specifier.startsWith(".") || e.specifier.startsWith("@/")) && !e.specifier.endsWith(".css"))
        .map((e) => `${rel} → ${e.specifier}`),
    );
    expect(unresolved).toEqual([]);
    expect(productFiles.length).toBeGreaterThan(50);
  });

  it("has no cycles, type-only imports included", () => {
    expect(cycles()).toEqual([]);
  });

  it("keeps rules, lib, types and the schedule engine free of React, store, database and platform code", () => {
    const pure = (rel: string) => ["rules", "lib", "types"].includes(top(rel)) || isScheduleEngine(rel);
    const found = violations(pure, (edge, rel) => {
      if (rel.endsWith(".tsx")) return "a component file";
      if (edge.external && REACT.test(edge.external)) return "React";
      if (edge.external && /^drizzle-orm(\/|$)/.test(edge.external)) return "database";
      if (inside(edge, "store", "db", "platform", "app", "routes", "commands", "components")) return `imports ${top(edge.target!)}`;
      if (intoFeature(edge) && !isScheduleEngine(edge.target!)) return "imports a feature";
      return null;
    });
    expect(found).toEqual([]);
  });

  it("keeps the store free of React, components and features", () => {
    const found = violations(
      (rel) => top(rel) === "store",
      (edge) => {
        if (edge.external && REACT.test(edge.external)) return "React";
        if (inside(edge, "components", "app", "routes", "commands")) return `imports ${top(edge.target!)}`;
        // The block actions apply the schedule engine's pure plans, as the rules may.
        if (intoFeature(edge) && !isScheduleEngine(edge.target!)) return "imports a feature";
        return null;
      },
    );
    expect(found).toEqual([]);
  });

  it("keeps shared widgets and the command registry free of features and of the composition root", () => {
    const found = violations(
      (rel) => top(rel) === "components" || top(rel) === "commands",
      (edge) => {
        if (inside(edge, "app", "routes")) return `imports ${top(edge.target!)}`;
        if (intoFeature(edge)) return "imports a feature";
        return null;
      },
    );
    expect(found).toEqual([]);
  });

  it("lets a feature reach another only through its index", () => {
    const found = violations(
      (rel) => featureOf(rel) !== null,
      (edge, rel) => {
        if (!edge.target) return null;
        const target = featureOf(edge.target);
        if (target === null || target === featureOf(rel)) return null;
        return /\/index\.tsx?$/.test(edge.target) && edge.target.slice(0, edge.target.lastIndexOf("/")) === target ? null : `reaches into ${target}`;
      },
    );
    expect(found).toEqual([]);
  });

  it("finds no module by a path string outside the route table: a wrong path would compile and do nothing", () => {
    const loaders = productFiles.filter((f) => f !== "app/route-table.ts" && /import\.meta\.glob\b/.test(readFileSync(join(srcDir, f), "utf8")));
    expect(loaders).toEqual([]);
  });

  it("never imports test support, or anything else outside the source, from product code", () => {
    const found = violations(
      () => true,
      (edge) => (edge.outside !== null ? "outside the source" : null),
    );
    expect(found).toEqual([]);
  });
});

describe("route files", () => {
  const routeFiles = [...graph.keys()].filter((f) => top(f) === "routes").sort();

  it("equal the route table", () => {
    const imported = graph
      .get("app/route-table.ts")!
      .map((e) => e.target)
      .filter((t): t is string => t !== null && top(t) === "routes")
      .sort();
    expect(imported).toEqual(routeFiles);
    const named = Object.entries(ROUTE_TABLE)
      .filter(([, load]) => load !== null)
      .map(([name]) => name);
    expect(named.map((n) => routeFiles.find((f) => f.replace(/^routes\/|\.tsx?$/g, "") === n) ?? `routes/${n} (missing)`).sort()).toEqual(routeFiles);
  });

  it("only re-export a screen", () => {
    const thick = routeFiles.filter((f) => graph.get(f)!.length !== 1 || !/^export \{ default \} from "[^"]+";\s*$/.test(readFileSync(join(srcDir, f), "utf8")));
    expect(thick).toEqual([]);
  });
});
