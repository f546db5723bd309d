import { fileURLToPath, URL } from "node:url";
import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";
import { buildDefines, webBuildSettings } from "./scripts/build-settings.ts";

export default defineConfig({
  plugins: [react()],
  define: buildDefines(webBuildSettings(process.env)),
  resolve: {
    alias: { "@": fileURLToPath(new URL("./src", import.meta.url)) },
  },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
  },
});
