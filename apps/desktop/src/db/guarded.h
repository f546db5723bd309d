#pragma once

#include "db/commands.h"

#include <exception>

namespace morvanith::db {

// Runs a command body so that nothing escapes to the caller. An exception
// still unwinds through any DbState guard the body holds first, which marks
// the state poisoned, as the body may have left the connection half-way.
template <typename Body>
CommandResult guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    return CommandResult::failure(e.what());
  } catch (...) {
    return CommandResult::failure("unexpected failure inside a database command");
  }
}

}  // namespace morvanith::db
