// Development-only page (gallery.html) that shows the palettes, the type scale,
// the font presets and the icons for review. Not part of the product build:
// the build's only entry is index.html.
import { createRoot } from "react-dom/client";
import "@/theme/fonts.css";
import { Gallery } from "@/gallery/Gallery";

const root = document.getElementById("gallery");
if (root) createRoot(root).render(<Gallery />);
