// How the web view draws, chosen from what the machine offers.
//
// WebKitGTK composites the page with OpenGL by default. Where no GPU is
// reachable, that OpenGL is Mesa's software rasteriser: every compositing
// layer then keeps CPU-side GL buffers and its tiles are drawn twice (painted,
// then composited in software), which for this page costs tens of megabytes
// of the page process's memory and CPU time at every repaint, with nothing to
// show for it. Without a GPU the view paints directly instead. The page uses
// nothing that needs compositing to look right (no WebGL, no backdrop
// filters); transforms, opacity and animations paint the same either way.
#pragma once

#include <filesystem>

namespace morvanith::shell {

// True when `dri_dir` (normally /dev/dri) holds a DRM render node, the device
// a GPU driver exposes for rendering. Without one, Mesa can only rasterise on
// the CPU. A missing or unreadable folder counts as no GPU.
bool gpu_render_node_present(const std::filesystem::path& dri_dir);

}  // namespace morvanith::shell
