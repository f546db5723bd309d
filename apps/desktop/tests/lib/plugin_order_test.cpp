/*
 * Registers stub plugins in a jumbled order and checks that create_plugins returns them in its own
 * order.
 */
#include "lib/builder.h"

#include <gtest/gtest.h>

namespace {

class NamedPlugin : public morvanith::shell::Plugin {
 public:
  explicit NamedPlugin(std::string name) : name_(std::move(name)) {}
  std::string name() const override { return name_; }
  void handle(const std::string&, const nlohmann::json&, morvanith::shell::PluginContext&,
              morvanith::shell::Reply reply) override {
    reply.ok();
  }

 private:
  std::string name_;
};

TEST(Builder, CreatesPluginsInTheFixedOrderThenTheRestByName) {
  for (const char* name : {"notification", "zeta", "fs", "window", "oauth", "dialog", "app"}) {
    // The name is captured by value because the factory runs after this loop has ended.
    morvanith::shell::register_plugin_factory(name, [name] { return std::make_unique<NamedPlugin>(name); });
  }
  std::vector<std::string> names;
  for (const auto& p : morvanith::lib::create_plugins()) names.push_back(p->name());
  // The first four are not alphabetical, so their order is the fixed one; app, window and zeta
  // follow sorted by name.
  EXPECT_EQ(names, (std::vector<std::string>{"fs", "dialog", "oauth", "notification", "app", "window", "zeta"}));
}

}  // namespace
