// How the web view draws, chosen from what the machine offers.
//
// WebKitGTK composites the page with OpenGL by default. Where no GPU is
// reachable, that OpenGL is Mesa's software rasteriser: the compositing
// layers then keep their buffers in the page process's own memory and every
// repaint is drawn and then composited on the CPU. Measured with WebKitGTK
// 2.50 on llvmpipe, that is about 70 MB of the page process (a third of the
// program's memory at rest) for nothing the page needs. Without a GPU the
// view therefore paints directly. The page uses nothing that needs
// compositing to look right (no WebGL, no backdrop filters); transforms,
// opacity and animations paint the same either way. With a render node the
// engine's default stays. (Drawn this way, a WebDriver screenshot waits for
// the page's next paint; the test driver wakes one, apps/app/tests/support.)
#pragma once

#include <filesystem>

namespace morvanith::shell {

// True when `dri_dir` (normally /dev/dri) holds a DRM render node, the device
// a GPU driver exposes for rendering. Without one, Mesa can only rasterise on
// the CPU. A missing or unreadable folder counts as no GPU.
bool gpu_render_node_present(const std::filesystem::path& dri_dir);

}  // namespace morvanith::shell
