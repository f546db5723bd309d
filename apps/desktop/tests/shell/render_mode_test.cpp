// Whether the machine offers a GPU to draw the page with.
#include "shell/render_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using morvanith::shell::gpu_render_node_present;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "morvanith-dri-XXXXXX").string();
    path = ::mkdtemp(tmpl.data());
  }
  ~TempDir() { fs::remove_all(path); }
};

TEST(GpuRenderNode, OnlyARenderNodeDeviceCountsAsAGpu) {
  TempDir dri;
  // What a machine without a GPU driver may still have: nothing, or a
  // display-only card node, or files that merely carry the name.
  EXPECT_FALSE(gpu_render_node_present(dri.path));
  EXPECT_FALSE(gpu_render_node_present(dri.path / "absent"));
  std::ofstream(dri.path / "renderD128") << "";
  fs::create_directory(dri.path / "renderD129");
  EXPECT_FALSE(gpu_render_node_present(dri.path));

  // A character device named renderD… is what a GPU driver exposes. Making
  // one needs root; elsewhere the host's own /dev/null stands in, reached by
  // a link, which the probe follows as the device nodes udev links do.
  fs::remove(dri.path / "renderD128");
  fs::create_symlink("/dev/null", dri.path / "renderD128");
  EXPECT_TRUE(gpu_render_node_present(dri.path));
}

TEST(GpuRenderNode, ACardNodeAloneDrawsNothing) {
  TempDir dri;
  fs::create_symlink("/dev/null", dri.path / "card0");
  EXPECT_FALSE(gpu_render_node_present(dri.path));
}

}  // namespace
