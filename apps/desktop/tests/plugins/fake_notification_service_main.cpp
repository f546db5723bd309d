// The fake notification service as a program, for the tests that drive the
// real program: run it on a private session bus; it prints "ready", then one
// JSON line per notification shown, and sends a click for every "click <id>"
// line it reads.
#include "fake_notification_service.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void print_shown(const morvanith::test::Shown& s) {
  std::printf("%s\n",
              nlohmann::json{{"id", s.id}, {"app", s.app}, {"summary", s.summary}, {"body", s.body}}.dump().c_str());
  std::fflush(stdout);
}

gboolean on_stdin(GIOChannel* channel, GIOCondition, gpointer data) {
  auto* service = static_cast<morvanith::test::FakeService*>(data);
  gchar* line = nullptr;
  if (g_io_channel_read_line(channel, &line, nullptr, nullptr, nullptr) != G_IO_STATUS_NORMAL) {
    std::exit(0);  // the test closed our input: done
  }
  unsigned id = 0;
  if (std::sscanf(line, "click %u", &id) == 1) service->click(id);
  g_free(line);
  return TRUE;
}

}  // namespace

int main() {
  morvanith::test::FakeService service;
  service.on_shown = print_shown;
  GIOChannel* in = g_io_channel_unix_new(0);
  g_io_add_watch(in, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP), on_stdin, &service);
  std::printf("ready\n");
  std::fflush(stdout);
  g_main_loop_run(g_main_loop_new(nullptr, FALSE));
}
