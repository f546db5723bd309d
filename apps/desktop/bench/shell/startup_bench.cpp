// Start-up, channel and memory figures of the shell. Prints; never fails on a
// budget.
//
// The parent starts Xvfb when there is no display, then five times records the
// wall clock and starts a fresh process (this program with --bench-child) that
// runs the real builder, configuration, embedded web build and dispatcher, plus
// one extra plugin whose page script reports timings back over the real
// channel:
//   - first paint of the launch page (paint timing, else the first frame),
//   - first successful db_init (default data folder in a temporary
//     XDG_DATA_HOME),
//   - round trips of db_query("SELECT 1").
// Start-up figures are the median of the five starts (the machine's load
// varies); after the last start, with the page idle, the parent sums the
// memory of the child and its WebKit processes.
//
// Then the program is set against a bare WebKit page (support/
// morvanith-bare-page: one window of the same size, one view, one script
// message handler, one small page) on the same display, the two started in
// turns: process start to ready (the program's first frame with the store
// loaded; the bare page's first frame after load) and idle memory, each as
// the ratio of the medians. Last, one start with WebKit's compositing off
// shows what compositing costs on this display.
#include "lib/builder.h"
#include "lib/embedded_assets.h"
#include "shell/plugin.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

double now_epoch_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

constexpr int kRoundTrips = 4000;
constexpr int kBatch = 20;

// ---- child: the program plus a reporting plugin ----

const char* kReportScript = R"JS((() => {
  const internals = window.__MORVANITH_INTERNALS__;
  const report = (k, v) => internals.invoke("plugin:bench|report", { k, v });
  let painted = false;
  const paint = (t) => {
    if (painted) return;
    painted = true;
    report("first_paint", t);
  };
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) paint(performance.timeOrigin + e.startTime);
    }).observe({ type: "paint", buffered: true });
  } catch (e) {}
  document.addEventListener("DOMContentLoaded", () =>
    requestAnimationFrame(() => requestAnimationFrame(() => paint(performance.timeOrigin + performance.now()))));
  window.addEventListener("load", async () => {
    await internals.invoke("db_init", {});
    report("db_init", performance.timeOrigin + performance.now());
    // The page clock is coarse (about 1 ms), so each sample is the mean of a
    // batch of sequential calls.
    const times = [];
    for (let i = 0; i < 50; i++) await internals.invoke("db_query", { sql: "SELECT 1", params: [] });
    for (let b = 0; b < @N@ / @BATCH@; b++) {
      const s = performance.now();
      for (let i = 0; i < @BATCH@; i++) await internals.invoke("db_query", { sql: "SELECT 1", params: [] });
      times.push((performance.now() - s) / @BATCH@);
    }
    await report("round_trips", times);
    await report("ready", 1);
  });
})();)JS";

// For the comparison with the bare page: the page does nothing of the
// benchmark's own, it only reports the app's first frame with the store ready.
const char* kReadyScript = R"JS((() => {
  const internals = window.__MORVANITH_INTERNALS__;
  const observer = new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (e.name !== "morvanith:first-frame") continue;
      observer.disconnect();
      internals.invoke("plugin:bench|report", { k: "ready", v: performance.timeOrigin + e.startTime });
    }
  });
  observer.observe({ type: "mark", buffered: true });
})();)JS";

class BenchPlugin : public morvanith::shell::Plugin {
 public:
  std::string name() const override { return "bench"; }
  std::string init_script() const override {
    if (const char* mode = std::getenv("MORVANITH_BENCH_MODE"); mode && std::strcmp(mode, "ready") == 0)
      return kReadyScript;
    std::string s = kReportScript;
    s.replace(s.find("@N@"), 3, std::to_string(kRoundTrips));
    for (size_t at; (at = s.find("@BATCH@")) != std::string::npos;) s.replace(at, 7, std::to_string(kBatch));
    return s;
  }
  void handle(const std::string& command, const json& args, morvanith::shell::PluginContext&,
              morvanith::shell::Reply reply) override {
    if (command == "report") {
      std::cout << args.value("k", "") << " " << args["v"].dump() << std::endl;
    }
    reply.ok();
  }
};

int child_main() {
  std::cout << "main " << json(now_epoch_ms()).dump() << std::endl;
  morvanith::shell::register_plugin_factory("bench", [] { return std::make_unique<BenchPlugin>(); });
  morvanith::shell::register_permission_check(
      [](const std::string& key, const std::string&) { return key.rfind("plugin:bench|", 0) == 0; });
  morvanith::lib::RunOptions options;
  options.assets = &morvanith::generated::embedded_assets();
  return morvanith::lib::run(options);
}

// ---- parent: timing and memory ----

std::vector<int> children_of(int pid) {
  std::vector<int> out;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string name = e.path().filename();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state;
    int ppid;
    rest >> state >> ppid;
    if (ppid == pid) out.push_back(std::stoi(name));
  }
  return out;
}

std::string comm_of(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
  std::string s;
  std::getline(in, s);
  return s;
}

// kB of a field in /proc/<pid>/<file>.
long field_kb(int pid, const char* file, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  }
  return 0;
}

// Physical pages the process maps, by frame number. Frame numbers are
// readable only with CAP_SYS_ADMIN; without it the set stays empty.
void add_frames(int pid, std::unordered_set<uint64_t>& frames) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  const int pagemap = open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY);
  if (pagemap < 0) return;
  const auto page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  std::string line;
  uint64_t from = 0, to = 0;
  std::vector<uint64_t> entries;
  while (std::getline(smaps, line)) {
    unsigned long long a, b;
    if (std::sscanf(line.c_str(), "%llx-%llx ", &a, &b) == 2 && line.find('-') < line.find(' ')) {
      from = a;
      to = b;
      continue;
    }
    // Only ranges with resident pages: the script engine reserves gigabytes
    // it never touches.
    if (line.rfind("Rss:", 0) != 0 || std::stol(line.substr(4)) == 0) continue;
    const uint64_t pages = (to - from) / page;
    entries.resize(pages);
    const ssize_t bytes = pread(pagemap, entries.data(), pages * 8, static_cast<off_t>(from / page * 8));
    const uint64_t got = bytes > 0 ? static_cast<uint64_t>(bytes) / 8 : 0;
    for (uint64_t i = 0; i < got; ++i) {
      const uint64_t e = entries[i];
      const uint64_t frame = e & ((uint64_t{1} << 55) - 1);
      if ((e >> 63) && frame != 0) frames.insert(frame);
    }
  }
  close(pagemap);
}

void collect_tree(int pid, std::vector<int>& out) {
  out.push_back(pid);
  for (int c : children_of(pid)) collect_tree(c, out);
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

double load_average() {
  double load = 0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

// Memory of a process and everything it started (the WebKit processes).
struct Memory {
  size_t processes = 0;
  double rss_mb = 0;
  double pss_mb = 0;
  // Pages counted once across the processes; 0 when frame numbers are not
  // readable.
  double once_mb = 0;
};

Memory measure_tree(int pid, bool print) {
  std::vector<int> tree;
  collect_tree(pid, tree);
  long rss = 0, pss = 0;
  std::unordered_set<uint64_t> frames;
  for (int p : tree) {
    long r = field_kb(p, "status", "VmRSS:");
    long q = field_kb(p, "smaps_rollup", "Pss:");
    long own = field_kb(p, "smaps_rollup", "Private_Clean:") + field_kb(p, "smaps_rollup", "Private_Dirty:");
    rss += r;
    pss += q;
    add_frames(p, frames);
    if (print)
      std::printf("  %-24s RSS %7.1f MB  PSS %7.1f MB  private %7.1f MB\n", comm_of(p).c_str(), r / 1024.0, q / 1024.0,
                  own / 1024.0);
  }
  Memory m;
  m.processes = tree.size();
  m.rss_mb = rss / 1024.0;
  m.pss_mb = pss / 1024.0;
  m.once_mb = static_cast<double>(frames.size()) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
  return m;
}

// One start of a program: the reports it sent, or none when it ended first.
// With `settle_s` > 0 the page is left idle that long and the tree's memory
// taken.
struct Start {
  std::map<std::string, json> reports;
  double t0 = 0;
  Memory memory;
};

bool start_once(const std::vector<std::string>& argv, double settle_s, bool print, Start& start) {
  int out[2];
  if (pipe(out) != 0) return false;
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  start.t0 = now_epoch_ms();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  FILE* in = fdopen(out[0], "r");
  static char line[1 << 20];
  bool ready = false;
  while (!ready && std::fgets(line, sizeof line, in)) {
    std::string s(line);
    size_t sp = s.find(' ');
    if (sp == std::string::npos) continue;
    std::string key = s.substr(0, sp);
    start.reports[key] = json::parse(s.substr(sp + 1), nullptr, false);
    ready = key == "ready";
  }
  if (ready && settle_s > 0) {
    std::this_thread::sleep_for(std::chrono::duration<double>(settle_s));
    start.memory = measure_tree(pid, print);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  fclose(in);
  return ready;
}

void print_memory(const Memory& m) {
  std::printf(
      "idle memory, program + WebKit processes (%zu): RSS %.1f MB, PSS %.1f MB   (budget 300 MB)"
      "   load %.2f\n",
      m.processes, m.rss_mb, m.pss_mb, load_average());
  // RSS counts the libraries the three processes share three times; PSS
  // splits shared pages with whatever else runs (other WebKit programs), so
  // it drops as the machine gets busier. Pages counted once across the
  // three is what the program holds on its own.
  if (m.once_mb == 0)
    std::printf("idle memory, pages counted once: n/a (page frame numbers need CAP_SYS_ADMIN)\n");
  else
    std::printf("idle memory, pages counted once across the processes: %.1f MB   (budget 300 MB)\n", m.once_mb);
}

double median(std::vector<double> v) {
  return percentile(std::move(v), 0.5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bench-child") == 0) return child_main();

  const fs::path data = fs::temp_directory_path() / ("morvanith-bench-" + std::to_string(getpid()));
  fs::create_directories(data);
  const std::string self = fs::read_symlink("/proc/self/exe");
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  // No keyring prompt can stall db_init in a headless run.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (data / "no-bus").string()).c_str(), 1);

  // Without a display, start a virtual one first so its start-up is not
  // counted as the program's.
  pid_t xvfb = -1;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    int fd[2];
    if (pipe(fd) != 0) return 1;
    xvfb = fork();
    if (xvfb == 0) {
      close(fd[0]);
      const std::string displayfd = std::to_string(fd[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", displayfd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
             nullptr);
      _exit(127);
    }
    close(fd[1]);
    // The server writes the number and its newline in two writes and dies
    // if the second finds the pipe closed: read up to the newline.
    std::string number;
    char c;
    while (read(fd[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    close(fd[0]);
    if (number.empty()) {
      std::cerr << "cannot start Xvfb\n";
      return 1;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
  }

  // Several starts: the first creates the key file and database, the rest
  // open them, as every later start of the program does.
  const std::vector<std::string> program = {self, "--bench-child"};
  constexpr int kStarts = 5;
  std::vector<double> to_main, to_paint, to_db;
  Start last;
  for (int i = 0; i < kStarts; ++i) {
    Start start;
    if (!start_once(program, i == kStarts - 1 ? 3 : 0, true, start)) {
      std::cerr << "the program ended before reporting\n";
      return 1;
    }
    to_main.push_back(start.reports["main"].get<double>() - start.t0);
    to_paint.push_back(start.reports["first_paint"].get<double>() - start.t0);
    to_db.push_back(start.reports["db_init"].get<double>() - start.t0);
    last = start;
  }
  print_memory(last.memory);
  std::printf("over %d starts, median (min), load %.2f:\n", kStarts, load_average());
  std::printf("process start -> main():                   %7.1f ms (%.1f)\n", median(to_main),
              *std::min_element(to_main.begin(), to_main.end()));
  std::printf("process start -> launch page first paint:  %7.1f ms (%.1f)   (budget 500 ms)\n", median(to_paint),
              *std::min_element(to_paint.begin(), to_paint.end()));
  std::printf("process start -> first successful db_init: %7.1f ms (%.1f)\n", median(to_db),
              *std::min_element(to_db.begin(), to_db.end()));
  std::vector<double> rtt = last.reports["round_trips"].get<std::vector<double>>();
  std::printf(
      "db_query(\"SELECT 1\") round trip, %d calls in batches of %d: p50 %.3f ms, p99 %.3f ms   (budget p50 1 ms)\n",
      kRoundTrips, kBatch, percentile(rtt, 0.5), percentile(rtt, 0.99));

  // The program against a bare WebKit page (one window, one view, one
  // message handler) on the same display: started in turns, so a change in
  // the machine's load hits both alike. The program's "ready" is its first
  // frame with the store loaded, the bare page's its first frame after load;
  // memory is taken after both have sat idle for the same time.
  {
    const std::vector<std::string> bare = {(fs::path(self).parent_path() / "support" / "morvanith-bare-page").string()};
    setenv("MORVANITH_BENCH_MODE", "ready", 1);
    constexpr int kRounds = 5;
    constexpr double kSettleSeconds = 6;
    std::vector<double> app_ready, bare_ready, app_once, bare_once, app_pss, bare_pss;
    std::printf("against a bare WebKit page, %d rounds in turns, memory after %.0f s idle:\n", kRounds, kSettleSeconds);
    for (int i = 0; i < kRounds; ++i) {
      Start a, b;
      // Alternate which goes first.
      bool ok = i % 2 ? (start_once(bare, kSettleSeconds, false, b) && start_once(program, kSettleSeconds, false, a))
                      : (start_once(program, kSettleSeconds, false, a) && start_once(bare, kSettleSeconds, false, b));
      if (!ok) {
        std::cerr << "a program ended before reporting\n";
        return 1;
      }
      app_ready.push_back(a.reports["ready"].get<double>() - a.t0);
      bare_ready.push_back(b.reports["ready"].get<double>() - b.t0);
      app_once.push_back(a.memory.once_mb);
      bare_once.push_back(b.memory.once_mb);
      app_pss.push_back(a.memory.pss_mb);
      bare_pss.push_back(b.memory.pss_mb);
      std::printf(
          "  round %d: program ready %6.1f ms, %6.1f MB once, %6.1f MB PSS | bare page ready %6.1f ms, "
          "%6.1f MB once, %6.1f MB PSS   load %.2f\n",
          i + 1, app_ready.back(), a.memory.once_mb, a.memory.pss_mb, bare_ready.back(), b.memory.once_mb,
          b.memory.pss_mb, load_average());
    }
    unsetenv("MORVANITH_BENCH_MODE");
    const double mem_ratio = median(app_once) / median(bare_once);
    const double pss_ratio = median(app_pss) / median(bare_pss);
    const double ready_ratio = median(app_ready) / median(bare_ready);
    std::printf("idle memory, pages counted once: program %.1f MB / bare page %.1f MB = %.2fx   (budget 1.30x)\n",
                median(app_once), median(bare_once), mem_ratio);
    std::printf("idle memory, PSS:                program %.1f MB / bare page %.1f MB = %.2fx\n", median(app_pss),
                median(bare_pss), pss_ratio);
    std::printf(
        "process start -> ready:          program %.1f ms / bare page %.1f ms = %.2fx   (budget 1.30x)"
        "   load %.2f\n",
        median(app_ready), median(bare_ready), ready_ratio, load_average());
  }

  // The same idle page with WebKit's compositing switched off, for
  // comparison only (the program itself keeps it on): on a display without a
  // GPU the compositor runs on a software GL whose code and buffers show up in
  // the figures above.
  std::printf("for comparison, WebKit compositing off (not how the program runs):\n");
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  Start plain;
  if (start_once(program, 3, true, plain)) {
    print_memory(plain.memory);
    std::printf("process start -> launch page first paint:  %7.1f ms (one start)\n",
                plain.reports["first_paint"].get<double>() - plain.t0);
  } else {
    std::cerr << "the program ended before reporting\n";
  }
  unsetenv("WEBKIT_DISABLE_COMPOSITING_MODE");

  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
  }
  fs::remove_all(data);
  return 0;
}
