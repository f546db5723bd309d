/*
 * Claims a bus name through a GApplication. The constructor derives the name, connects the
 * activate handler and registers; it then either holds the application as the first copy, or
 * activates the remote one, flushes the bus and lets go. If registering fails, others_running()
 * stays false.
 */
#include "shell/single_instance.h"

#include <gio/gio.h>

#include <cstdio>

namespace morvanith::shell {

// The path is hashed as spelled, so two spellings of one folder give two names. Identifier
// "org.example.App" becomes "org.example.App.d" plus 16 hex digits.
std::string instance_name_for(const std::string& identifier, const std::filesystem::path& data_dir) {
  gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, data_dir.string().c_str(), -1);
  // A name element may not start with a digit, hence the letter.
  std::string suffix = std::string(".d") + std::string(digest, 16);
  g_free(digest);
  std::string name = identifier + suffix;
  if (!g_application_id_is_valid(name.c_str())) name = std::string("app.morvanith.Planner") + suffix;
  return name;
}

struct SingleInstance::Impl {
  GApplication* app = nullptr;
  std::function<void()> on_raise;

  ~Impl() {
    // Non-null only after the constructor reached its hold; its early returns clear the pointer,
    // so this release has a hold to match.
    if (app) {
      g_application_release(app);
      g_object_unref(app);
    }
  }
};

SingleInstance::SingleInstance(const std::string& identifier, const std::filesystem::path& data_dir,
                               std::function<void()> on_raise)
    : impl_(std::make_unique<Impl>()) {
  impl_->on_raise = std::move(on_raise);
  const std::string name = instance_name_for(identifier, data_dir);
  impl_->app = g_application_new(name.c_str(), G_APPLICATION_DEFAULT_FLAGS);
  // Connected before registering, so a later start's request finds the handler in place. Impl is
  // on the heap, which keeps the pointer stable.
  g_signal_connect(impl_->app, "activate", G_CALLBACK(+[](GApplication*, gpointer impl_ptr) {
                     auto* impl = static_cast<Impl*>(impl_ptr);
                     if (impl->on_raise) impl->on_raise();
                   }),
                   impl_.get());
  GError* error = nullptr;
  if (!g_application_register(impl_->app, nullptr, &error)) {
    std::fprintf(stderr, "[shell] no check for another running copy: %s\n", error ? error->message : "unknown error");
    g_clear_error(&error);
    g_object_unref(impl_->app);
    impl_->app = nullptr;
    return;
  }
  if (g_application_get_is_remote(impl_->app)) {
    others_running_ = true;
    g_application_activate(impl_->app);
    // The request is only queued; it must leave before this copy exits.
    if (GDBusConnection* bus = g_application_get_dbus_connection(impl_->app)) g_dbus_connection_flush_sync(bus, nullptr, nullptr);
    g_object_unref(impl_->app);
    impl_->app = nullptr;
    return;
  }
  // Held for the life of the window: without it the registration lapses.
  g_application_hold(impl_->app);
}

SingleInstance::~SingleInstance() = default;

}  // namespace morvanith::shell
