// Development-only page (gallery.html) that shows the palettes, the type scale,
// the font presets and the icons for review; with ?view=widgets the shared
// widgets, with ?view=palette the command palette alone. Not part of the
// product build: the build's only entry is index.html.
import { createRoot } from "react-dom/client";
import "@/theme/fonts.css";
import { Gallery } from "@/gallery/Gallery";
import { PaletteView } from "@/gallery/PaletteView";
import { WidgetGallery } from "@/gallery/WidgetGallery";

const root = document.getElementById("gallery");
const view = new URLSearchParams(window.location.search).get("view");
if (root) createRoot(root).render(view === "widgets" ? <WidgetGallery /> : view === "palette" ? <PaletteView /> : <Gallery />);
