// Open, save and folder dialogs (GtkFileChooserNative, so a desktop portal is
// used where one runs). Shown without a nested main loop: the reply goes out
// from the dialog's response. Every path the user picks joins the file scope
// for the rest of the run.
#include "fs_scope.h"
#include "plugin_args.h"
#include "shell/plugin.h"

#include <gtk/gtk.h>

#include <filesystem>

namespace morvanith::shell::plugins {
namespace {

// What the response handler needs after handle() has returned. It is allocated in handle() and
// freed by on_response().
struct Pending {
  Reply reply;
  bool multiple;
  bool save;
};

// Turns each {"name", "extensions"} object into one filter: "png" becomes the pattern "*.png",
// while "*" stays as it is and matches every file. Entries of the wrong type are skipped, so a
// malformed filter does not stop the dialog.
void add_filters(GtkFileChooser* chooser, const nlohmann::json& options) {
  const auto* filters = find_arg(options, "filters");
  if (!filters || !filters->is_array()) return;
  for (const auto& f : *filters) {
    if (!f.is_object()) continue;
    GtkFileFilter* filter = gtk_file_filter_new();
    if (auto name = f.find("name"); name != f.end() && name->is_string()) {
      gtk_file_filter_set_name(filter, name->get<std::string>().c_str());
    }
    if (auto exts = f.find("extensions"); exts != f.end() && exts->is_array()) {
      for (const auto& e : *exts) {
        if (!e.is_string()) continue;
        const std::string pattern = e.get<std::string>() == "*" ? "*" : "*." + e.get<std::string>();
        gtk_file_filter_add_pattern(filter, pattern.c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, filter);  // takes the floating reference
  }
}

// An existing folder only sets where the dialog starts. Otherwise "/home/u/plan.json" starts in
// "/home/u" and, when saving, proposes "plan.json"; a relative "plan.json" gives just the proposed
// name. The error_code form of is_directory keeps an unreadable path from throwing.
void apply_default_path(GtkFileChooser* chooser, const std::string& default_path, bool save) {
  namespace fs = std::filesystem;
  fs::path p(default_path);
  std::error_code ec;
  if (p.is_absolute() && fs::is_directory(p, ec)) {
    gtk_file_chooser_set_current_folder(chooser, p.c_str());
    return;
  }
  if (p.is_absolute() && p.has_parent_path()) gtk_file_chooser_set_current_folder(chooser, p.parent_path().c_str());
  if (save && p.has_filename()) gtk_file_chooser_set_current_name(chooser, p.filename().c_str());
}

// Takes over the Pending from handle() and frees it on return. Any response but accept replies
// null, which is how the page learns of a cancel.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
  nlohmann::json result = nullptr;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    nlohmann::json picked = nlohmann::json::array();
    for (GSList* it = files; it; it = it->next) {
      auto* name = static_cast<gchar*>(it->data);
      // The path joins the scope before the reply goes out, so the page can use it as soon as it
      // arrives.
      run_fs_scope().allow_picked(name);
      picked.push_back(name);
      g_free(name);
    }
    g_slist_free(files);
    // With `multiple` the page gets an array even for a single file, otherwise a plain string.
    if (!picked.empty()) result = pending->multiple ? picked : picked[0];
  }
  pending->reply.ok(std::move(result));
  // Gives up the reference that gtk_file_chooser_native_new() returned in handle(); it is what
  // kept the dialog alive until now.
  g_object_unref(dialog);
}

class DialogPlugin : public Plugin {
 public:
  std::string name() const override { return "dialog"; }

  void handle(const std::string& command, const nlohmann::json& args, PluginContext& ctx, Reply reply) override {
    if (command != "open" && command != "save") {
      return reply.error("Command " + command_key("dialog", command) + " not found");
    }
    try {
      const bool save = command == "save";
      // All options are read before the dialog exists, so an ArgumentError from them becomes an
      // error reply with no dialog left behind.
      const auto& options = optional_object(args, "options");
      // Saving yields one file path, so both flags are forced off there whatever the page sent.
      const bool directory = !save && optional_bool(options, "directory", false);
      const bool multiple = !save && optional_bool(options, "multiple", false);
      const auto title = optional_string(options, "title", command);
      const auto default_path = optional_string(options, "defaultPath", command);

      const GtkFileChooserAction action = save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                          : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                      : GTK_FILE_CHOOSER_ACTION_OPEN;
      GtkFileChooserNative* dialog = gtk_file_chooser_native_new(title ? title->c_str() : nullptr, ctx.window(), action,
                                                                 save ? "_Save" : "_Open", "_Cancel");
      auto* chooser = GTK_FILE_CHOOSER(dialog);
      gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
      gtk_file_chooser_set_select_multiple(chooser, multiple);
      // on_response() asks for file names, not URIs, so only files with a local path may be
      // picked.
      gtk_file_chooser_set_local_only(chooser, TRUE);
      if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
      if (!directory) add_filters(chooser, options);
      if (default_path) apply_default_path(chooser, *default_path, save);

      // The reply is copied, not moved, because the catch block below still uses it.
      auto* pending = new Pending{reply, multiple, save};
      g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
      gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
    } catch (const ArgumentError& e) {
      reply.error(e.what());
    }
  }
};

const bool registered = register_plugin_factory("dialog", [] { return std::make_unique<DialogPlugin>(); });

}  // namespace
}  // namespace morvanith::shell::plugins
