// Copies the font files the app serves from its own origin into public/fonts.
// Filled in with the theme; kept as a build step so the build never fetches fonts.
import { mkdirSync } from "node:fs";
mkdirSync(new URL("../public/fonts/", import.meta.url), { recursive: true });
