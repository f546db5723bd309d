import react from "@vitejs/plugin-react";
import { defineConfig } from "vite";

import { alias, define } from "./build-settings.ts";

export default defineConfig({
  plugins: [react()],
  resolve: { alias },
  define,
  build: {
    outDir: "dist",
    emptyOutDir: true,
    target: "es2022",
  },
});
