/*
 * Passes the first outcome given to a Reply to its delivery function and drops later ones; a state
 * destroyed unanswered delivers a failure instead.
 */
#include "shell/reply.h"

namespace morvanith::shell {

Reply::State::~State() {
  if (!settled && deliver) deliver(Outcome::failure("Command " + key + " gave no reply"));
}

void Reply::settle(Outcome outcome) const {
  std::function<void(Outcome)> deliver;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->settled) return;
    state_->settled = true;
    // Copied out so that it runs after the lock is released: a delivery that calls settled() would
    // otherwise deadlock.
    deliver = state_->deliver;
  }
  if (deliver) deliver(std::move(outcome));
}

bool Reply::settled() const {
  std::lock_guard lock(state_->mutex);
  return state_->settled;
}

Reply make_reply(std::string command, std::function<void(Outcome)> deliver) {
  return Reply(std::make_shared<Reply::State>(std::move(command), std::move(deliver)));
}

}  // namespace morvanith::shell
