// Self-update ("plugin:updater|…"): check the release manifest, download the
// package with progress events, verify it, put it in place of the program.
//
// Fail closed, at every step:
//  - the manifest and the package come only from addresses url_allowed
//    admits (https; 127.0.0.1 over http in a test build);
//  - only a version strictly newer than the running one is offered;
//  - the package's minisign signature is checked against the build's key as
//    soon as the bytes are in memory, the version its signed comment names
//    must be the offered one (the manifest is not signed), the platform it
//    names this machine's, and the bytes a program for this machine; a
//    package that fails is dropped before anything is written; a key that
//    does not parse refuses every check;
//  - install writes only bytes that passed, and puts them in place in one
//    rename only after the new file answered --version (update_install.h).
// Two kinds of build make no check at all and answer check with
// {"unavailable": kind} at once: one built without a release key
// ("not-set-up"), and a copy the package manager installed, or that the user
// cannot replace ("system-packages"), which the system's updates keep current.
// The new program runs after the page asks the process plugin to restart,
// which closes the database first.
#include "acl.h"
#include "build_settings.h"
#include "minisign.h"
#include "plugin_args.h"
#include "shell/plugin.h"
#include "update_fetch.h"
#include "update_install.h"
#include "update_manifest.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace morvanith::shell::plugins {
namespace {

// Progress of a download, as {event: "Started", data: {contentLength}},
// {event: "Progress", data: {chunkLength}} and {event: "Finished"}.
constexpr const char* kProgressEvent = "updater://download-progress";
constexpr std::size_t kManifestLimit = 1 << 20;
constexpr std::size_t kPackageLimit = std::size_t{512} << 20;

struct Shared {
  std::mutex mutex;
  PluginContext* ctx = nullptr;  // null once the plugin is gone
  bool busy = false;
  std::optional<updates::Release> release;  // from the last check that found one
  std::optional<std::string> verified;      // the release's bytes, signature checked
  // Fixed in setup, before the first command; read without the lock.
  std::string current_version;
  std::string endpoint;
  std::optional<minisign::PublicKey> key;
  std::string key_problem;
  // Set when this copy does not update itself: "not-set-up" or
  // "system-packages".
  std::string unavailable;
};

class UpdaterPlugin : public Plugin {
 public:
  UpdaterPlugin() : shared_(std::make_shared<Shared>()) { (void)updates::own_program_path(); }
  ~UpdaterPlugin() override {
    std::lock_guard lock(shared_->mutex);
    shared_->ctx = nullptr;
  }

  std::string name() const override { return "updater"; }

  void setup(PluginContext& ctx) override {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->ctx = &ctx;
    }
    Shared& s = *shared_;
    s.current_version = ctx.app_info().version;
    const auto& config = ctx.plugin_config("updater");
    if (config.is_object()) {
      auto endpoints = config.find("endpoints");
      if (endpoints != config.end() && endpoints->is_array() && !endpoints->empty() && endpoints->front().is_string())
        s.endpoint = endpoints->front().get<std::string>();
      auto pubkey = config.find("pubkey");
      if (pubkey != config.end() && pubkey->is_string())
        s.key = minisign::parse_public_key(pubkey->get<std::string>(), &s.key_problem);
    }
    const bool key_given = config.is_object() && config.contains("pubkey") && config["pubkey"].is_string() &&
                           !config["pubkey"].get_ref<const std::string&>().empty();
    if (updates::install_kind(updates::own_program_path()) == updates::InstallKind::kSystemManaged) {
      s.unavailable = "system-packages";
      std::fprintf(stderr, "[updater] %s is not the user's to replace; updates come with the system's packages\n",
                   updates::own_program_path().c_str());
    } else if (!key_given) {
      s.unavailable = "not-set-up";
      std::fprintf(stderr, "[updater] updates are not set up for this build (it was built without a release key)\n");
    } else if (!s.key) {
      if (s.key_problem.empty()) s.key_problem = "no public key is configured";
      std::fprintf(stderr, "[updater] updates are off: %s\n", s.key_problem.c_str());
    }
  }

  void handle(const std::string& command, const nlohmann::json&, PluginContext&, Reply reply) override {
    if (command == "check") return run(reply, [](Shared& s) { return check(s); });
    if (command == "download") return run(reply, [](Shared& s) { return download(s); });
    if (command == "install") return run(reply, [](Shared& s) { return install(s); });
    if (command == "download_and_install") {
      return run(reply, [](Shared& s) {
        Outcome downloaded = download(s);
        return downloaded.ok ? install(s) : downloaded;
      });
    }
    reply.error("Command " + command_key("updater", command) + " not found");
  }

 private:
  static constexpr bool kTestBuild = MORVANITH_TEST_BUILD != 0;

  // One operation at a time, on a worker thread of its own.
  template <typename Work>
  void run(const Reply& reply, Work work) {
    {
      std::lock_guard lock(shared_->mutex);
      if (shared_->busy) return reply.error("an update step is already running");
      shared_->busy = true;
    }
    std::thread([shared = shared_, reply, work]() mutable {
      Outcome outcome = Outcome::failure("the update step ended without an answer");
      try {
        outcome = work(*shared);
      } catch (const std::exception& e) {
        outcome = Outcome::failure(e.what());
      }
      {
        std::lock_guard lock(shared->mutex);
        shared->busy = false;
      }
      if (!outcome.ok) std::fprintf(stderr, "[updater] %s\n", outcome.error.c_str());
      reply.settle(std::move(outcome));
    }).detach();
  }

  static bool allowed(const std::string& url) { return updates::url_allowed(url, kTestBuild); }

  static Outcome check(Shared& s) {
    if (!s.unavailable.empty()) return Outcome::success({{"unavailable", s.unavailable}});
    if (!s.key) return Outcome::failure("updates are off: " + s.key_problem);
    if (!allowed(s.endpoint)) return Outcome::failure("the release manifest's address is refused: " + s.endpoint);
    auto fetched = updates::fetch(s.endpoint, kManifestLimit, allowed);
    if (!fetched.ok) return Outcome::failure(fetched.error);
    std::string why;
    auto release = updates::parse_manifest(fetched.body, updates::platform_key(), &why);
    if (!release) return Outcome::failure(why);
    std::lock_guard lock(s.mutex);
    if (!updates::is_newer_version(release->version, s.current_version)) {
      s.release.reset();
      s.verified.reset();
      return Outcome::success(nullptr);
    }
    if (!allowed(release->url)) return Outcome::failure("the package's address is refused: " + release->url);
    // The same release again keeps the bytes already downloaded.
    if (!s.release || s.release->version != release->version || s.release->url != release->url ||
        s.release->signature != release->signature)
      s.verified.reset();
    s.release = *release;
    return Outcome::success({{"version", release->version},
                             {"currentVersion", s.current_version},
                             {"date", release->pub_date},
                             {"body", release->notes}});
  }

  static Outcome download(Shared& s) {
    std::optional<updates::Release> release;
    {
      std::lock_guard lock(s.mutex);
      if (s.verified) return Outcome::success(nullptr);
      release = s.release;
    }
    if (!release || !s.key || !s.unavailable.empty()) return Outcome::failure("no update checked");
    auto emit = [&s](nlohmann::json payload) {
      std::lock_guard lock(s.mutex);
      if (s.ctx) s.ctx->emit(kProgressEvent, payload);
    };
    updates::FetchHooks hooks;
    hooks.started = [&](std::optional<std::uint64_t> total) {
      emit({{"event", "Started"}, {"data", {{"contentLength", total ? nlohmann::json(*total) : nlohmann::json()}}}});
    };
    hooks.chunk = [&](std::size_t n) { emit({{"event", "Progress"}, {"data", {{"chunkLength", n}}}}); };
    auto fetched = updates::fetch(release->url, kPackageLimit, allowed, hooks);
    if (!fetched.ok) return Outcome::failure(fetched.error);
    std::string refused =
        updates::accept_package(*s.key, release->signature, fetched.body, release->version, s.current_version,
                                MORVANITH_BS_PRODUCT_NAME, updates::platform_key());
    if (!refused.empty()) return Outcome::failure(refused);
    emit({{"event", "Finished"}});
    std::lock_guard lock(s.mutex);
    if (!s.release || s.release->version != release->version) return Outcome::failure("the update changed meanwhile");
    s.verified = std::move(fetched.body);
    return Outcome::success(nullptr);
  }

  static Outcome install(Shared& s) {
    std::optional<updates::Release> release;
    std::string bytes;
    {
      std::lock_guard lock(s.mutex);
      if (!s.release || !s.verified || !s.unavailable.empty())
        return Outcome::failure("no verified update is downloaded");
      release = s.release;
      bytes = *s.verified;
    }
    const auto& target = updates::own_program_path();
    if (target.empty()) return Outcome::failure("the installed program could not be found");
    std::string failure = updates::replace_program(target, bytes, [](const std::filesystem::path& program) {
      return updates::program_answers_version(program, MORVANITH_BS_PRODUCT_NAME);
    });
    if (!failure.empty()) return Outcome::failure(failure);
    std::fprintf(stderr, "[updater] version %s installed; it runs after a restart\n", release->version.c_str());
    std::lock_guard lock(s.mutex);
    s.release.reset();
    s.verified.reset();
    return Outcome::success(nullptr);
  }

  std::shared_ptr<Shared> shared_;
};

const bool registered = register_plugin_factory("updater", [] { return std::make_unique<UpdaterPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
