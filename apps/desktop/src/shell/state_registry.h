// Managed application state, looked up by type. Each type is registered once
// and lives for the whole run; command handlers ask for it on every call.
#pragma once

#include <any>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

namespace morvanith::shell {

class StateRegistry {
 public:
  // Returns false (and keeps the first) when the type is already managed.
  template <typename T>
  bool manage(std::shared_ptr<T> value) {
    return states_.emplace(std::type_index(typeid(T)), std::move(value)).second;
  }

  // Null when the type was never managed.
  template <typename T>
  T* get() const {
    auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) return nullptr;
    return std::any_cast<std::shared_ptr<T>>(it->second).get();
  }

 private:
  std::unordered_map<std::type_index, std::any> states_;
};

}  // namespace morvanith::shell
