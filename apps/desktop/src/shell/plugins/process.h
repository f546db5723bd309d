// Restarting the program from the page ("plugin:process|restart").
#pragma once

#include <functional>

namespace morvanith::shell::plugins {

// Work that must finish before the program replaces itself, such as closing
// the database. The program sets it once at start-up; it runs on the window
// thread.
void set_before_restart(std::function<void()> hook);

}  // namespace morvanith::shell::plugins
