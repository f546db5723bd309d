import react from "@vitejs/plugin-react";
import { defineConfig, type HtmlTagDescriptor, type IndexHtmlTransformContext, type Plugin } from "vite";

type Bundle = NonNullable<IndexHtmlTransformContext["bundle"]>;
type Chunk = Extract<Bundle[string], { type: "chunk" }>;

/**
 * Modules every start needs before its first frame, loaded only once the entry
 * has run: the root layout, the database adapter, and the account store the
 * store's load asks for the signed-in user.
 */
const START_MODULES = [/\/src\/app\/RootLayout\.tsx$/, /\/src\/db\/adapter\.ts$/, /\/src\/auth\/store\.tsx?$/];

/**
 * Lets the launch page fetch and parse the chunks every start needs while the
 * entry chunk is still loading, instead of one after the other once the
 * router asks for the root layout.
 */
function preloadStartChunks(): Plugin {
  return {
    name: "morvanith-preload-start-chunks",
    apply: "build",
    transformIndexHtml: {
      order: "post",
      handler(_html, ctx) {
        const bundle: Bundle | undefined = ctx.bundle;
        const entry = ctx.chunk;
        if (!bundle || !entry) return [];
        const chunks = Object.values(bundle).filter((c): c is Chunk => c.type === "chunk");
        const byName = new Map(chunks.map((c) => [c.fileName, c]));
        // What the entry already pulls in statically needs no second request.
        const have = new Set<string>();
        const walk = (name: string, into: Set<string>) => {
          if (into.has(name)) return;
          into.add(name);
          for (const dep of byName.get(name)?.imports ?? []) walk(dep, into);
        };
        walk(entry.fileName, have);
        const wanted = new Set<string>();
        for (const c of chunks) {
          if (c.facadeModuleId && START_MODULES.some((m) => m.test(c.facadeModuleId!))) walk(c.fileName, wanted);
        }
        const tags: HtmlTagDescriptor[] = [];
        for (const name of wanted) {
          if (have.has(name)) continue;
          tags.push({ tag: "link", attrs: { rel: "modulepreload", crossorigin: true, href: `/${name}` }, injectTo: "head" });
        }
        return tags;
      },
    },
  };
}

import { alias, define, websiteSettings } from "./build-settings.ts";
import { licenseListPlugin, workerModulesPlugin } from "./scripts/licenses.mjs";
import { websiteFilesPlugin } from "./scripts/website-files.mjs";

export default defineConfig({
  plugins: [react(), preloadStartChunks(), licenseListPlugin(), websiteFilesPlugin(websiteSettings(process.env))],
  resolve: { alias },
  define,
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
  },
  // The database worker is a module worker; its chunks load as modules too.
  worker: { format: "es", plugins: () => [workerModulesPlugin()] },
  // The in-browser engine finds its WebAssembly file next to its own module,
  // which pre-bundling for the development server would move.
  optimizeDeps: { exclude: ["@sqlite.org/sqlite-wasm"] },
});
