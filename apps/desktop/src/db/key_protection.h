// Protection of the key file for the signed-in user.
//
// The key text is sealed with AES-256-GCM under a random wrap key that only
// the user's desktop keyring (Secret Service) holds, one wrap key per key
// file. The file carries a random wrap id, by which the keyring item is
// found, and the id is bound into the seal so a file cannot be re-pointed
// at another item.
//
// Sealed file layout: "MVNK" 0x01 | wrap id (16) | nonce (12) | ciphertext | tag (16).
#pragma once

#include <optional>
#include <string>

namespace morvanith::db {

// The sealed bytes, or nothing when no Secret Service could take the wrap
// key (the caller then keeps the key file in plain form).
std::optional<std::string> protect_key(const std::string& key_text);

// What opening a seal found.
enum class Unsealed {
  opened,               // `key` holds the key text
  not_a_seal,           // the bytes are no seal of ours, or it does not open
  no_item,              // the keyring runs, unlocked, but holds no item for it
  keyring_unavailable,  // no Secret Service is running, or it cannot be asked
  keyring_locked,       // the item is there, in a locked collection
};

struct UnsealResult {
  Unsealed status = Unsealed::not_a_seal;
  std::string key;
};

// Opens a seal with this user's keyring. Never prompts: a locked keyring is
// reported, not unlocked, so nothing can hang waiting for a password.
UnsealResult unprotect_key(const std::string& sealed);

// Removes the keyring item of a seal that was never published (another
// process won the race to create the key file). Best effort.
void forget_protection(const std::string& sealed);

}  // namespace morvanith::db
