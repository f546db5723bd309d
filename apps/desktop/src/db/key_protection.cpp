/*
 * Encrypts the key text under a wrap key kept in the desktop keyring, and recovers it from the
 * sealed bytes. Sealing draws an id, a wrap key and a nonce, stores the wrap key as a keyring item
 * under the id, encrypts, and then opens the result again to prove that it works. Opening runs the
 * other way: the id in the sealed header finds the item, and the item's secret decrypts the rest.
 * Each public entry point first asks whether a Secret Service is already running, before it makes
 * any keyring call.
 */
#include "db/key_protection.h"

#include "db/random.h"

#include <gio/gio.h>
#include <libsecret/secret.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

namespace morvanith::db {
namespace {

// A char array, not a string literal, so sizeof counts five bytes and no terminating zero.
constexpr char kMagic[] = {'M', 'V', 'N', 'K', 0x01};
constexpr size_t kMagicLen = sizeof kMagic;
constexpr size_t kIdLen = 16;
constexpr size_t kNonceLen = 12;
constexpr size_t kTagLen = 16;
// 5 + 16 = 21 bytes. With nonce and tag the shortest possible seal is 21 + 12 + 16 = 49 bytes, and
// one holding a 64-digit key is 113.
constexpr size_t kHeaderLen = kMagicLen + kIdLen;

// Store, search and clear all match items by this schema name and the `wrap-id` attribute;
// changing either would cut existing key files off from their items. The schema is static because
// callers keep using the returned pointer.
const SecretSchema* wrap_schema() {
  static const SecretSchema schema = {
      "com.hestrovale.morvanith.DatabaseKeyWrap",
      SECRET_SCHEMA_NONE,
      {{"wrap-id", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// Frees the cipher context on every early return of the two cipher functions.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Gives nothing for an odd length or a non-hex character. Empty input gives an empty string, which
// the caller's 32-byte check turns away.
std::optional<std::string> from_hex(const std::string& hex) {
  if (hex.size() % 2) return std::nullopt;
  auto nib = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) {
    int h = nib(hex[i]), l = nib(hex[i + 1]);
    if (h < 0 || l < 0) return std::nullopt;
    // For "4f", h is 4 and l is 15, so the byte is 64 | 15 = 79.
    out.push_back(static_cast<char>(h << 4 | l));
  }
  return out;
}

// The pointer borrows the string's buffer and carries no length, so sizes are passed separately;
// these bytes may contain zeros.
const unsigned char* u(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// The key must be 32 bytes and the nonce kNonceLen, since OpenSSL gets bare pointers and cannot
// check. GCM ciphertext is as long as its plaintext, which is why `out` has that size.
std::optional<std::string> seal(const std::string& key, const std::string& header, const std::string& nonce,
                                const std::string& plain) {
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  int len = 0;
  std::string out(plain.size(), '\0');
  std::string tag(kTagLen, '\0');
  // The order matters: cipher, nonce length, then key and nonce. The header goes in with a null
  // output, so it is authenticated but stays readable, and the tag exists only after the final
  // call.
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) != 1 ||
      EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, u(key), u(nonce)) != 1 ||
      EVP_EncryptUpdate(ctx.get(), nullptr, &len, u(header), static_cast<int>(header.size())) != 1 ||
      EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, u(plain),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagLen, tag.data()) != 1)
    return std::nullopt;
  return header + nonce + out + tag;
}

std::optional<std::string> open_seal(const std::string& key, const std::string& sealed) {
  // Keeps the body length below from wrapping around: 49 bytes leave an empty body, 113 leave 64.
  if (sealed.size() < kHeaderLen + kNonceLen + kTagLen) return std::nullopt;
  std::string header = sealed.substr(0, kHeaderLen);
  std::string nonce = sealed.substr(kHeaderLen, kNonceLen);
  std::string body = sealed.substr(kHeaderLen + kNonceLen, sealed.size() - kHeaderLen - kNonceLen - kTagLen);
  std::string tag = sealed.substr(sealed.size() - kTagLen);
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  int len = 0;
  std::string out(body.size(), '\0');
  // The final call compares the tag. Until it succeeds the bytes in `out` are unverified, so a
  // wrong wrap key or an altered header, nonce, body or tag yields nothing.
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLen, nullptr) != 1 ||
      EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, u(key), u(nonce)) != 1 ||
      EVP_DecryptUpdate(ctx.get(), nullptr, &len, u(header), static_cast<int>(header.size())) != 1 ||
      EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &len, u(body),
                        static_cast<int>(body.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagLen, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + len, &len) != 1)
    return std::nullopt;
  return out;
}

// Only reads the id; nothing is authenticated yet. The hex form matches the attribute text under
// which protect_key stored the item.
std::optional<std::string> wrap_id_of(const std::string& sealed) {
  if (sealed.size() < kHeaderLen || sealed.compare(0, kMagicLen, kMagic, kMagicLen) != 0) return std::nullopt;
  return to_hex(sealed.substr(kMagicLen, kIdLen));
}

// The session bus address, without ever starting a bus: GLib would
// otherwise autolaunch one through X11 when none is set, and a keyring
// daemon activated on such a bus waits for an unlock nobody can give, which
// hangs the caller.
std::optional<std::string> session_bus_address() {
  const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (env && *env) return std::string(env);
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return std::nullopt;
  std::string socket = std::string(runtime) + "/bus";
  struct stat st {};
  // A leftover path that is no socket does not count as a bus.
  if (::stat(socket.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
  // D-Bus addresses have their own syntax, so special characters in the path are escaped; a space
  // becomes %20.
  gchar* escaped = g_dbus_address_escape_value(socket.c_str());
  std::string address = std::string("unix:path=") + escaped;
  g_free(escaped);
  return address;
}

// Is a Secret Service running on the session bus? Only a running one is
// used; one that D-Bus would have to activate has not been unlocked by the
// user's session and would prompt or fail.
bool secret_service_running() {
  auto address = session_bus_address();
  if (!address) return false;
  GError* error = nullptr;
  // A private connection, so closing it below does not disturb a bus connection shared within the
  // process.
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address->c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  // The bus itself answers NameHasOwner, which does not activate the service. A reply that takes
  // over 2000 ms leaves `owned` false, the same as no service.
  GVariant* reply =
      g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"),
                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
  gboolean owned = FALSE;
  if (reply) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  g_clear_error(&error);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  return owned;
}

}  // namespace

// The wrap key is stored before anything is sealed, and each later failure clears the item again,
// so no item stays behind for a seal that was not returned. Key text that is not 64 bytes long
// also ends in nothing, because the read-back rejects the seal's size.
std::optional<std::string> protect_key(const std::string& key_text) {
  auto id = random_bytes(kIdLen);
  auto wrap = random_bytes(32);
  auto nonce = random_bytes(kNonceLen);
  if (!id || !wrap || !nonce) return std::nullopt;
  if (!secret_service_running()) return std::nullopt;
  std::string id_hex = to_hex(id.value());
  std::string wrap_hex = to_hex(wrap.value());
  GError* error = nullptr;
  gboolean stored =
      secret_password_store_sync(wrap_schema(), SECRET_COLLECTION_DEFAULT, "morvanith database key protection",
                                 wrap_hex.c_str(), nullptr, &error, "wrap-id", id_hex.c_str(), nullptr);
  if (error) g_error_free(error);
  if (!stored) return std::nullopt;
  std::string header(kMagic, kMagicLen);
  header += id.value();
  auto sealed = seal(wrap.value(), header, nonce.value(), key_text);
  if (!sealed) {
    secret_password_clear_sync(wrap_schema(), nullptr, nullptr, "wrap-id", id_hex.c_str(), nullptr);
    return std::nullopt;
  }
  // Read the item back: a keyring that accepts a store but cannot return it
  // would leave a key file nobody can open.
  if (auto back = unprotect_key(*sealed); back.status != Unsealed::opened || back.key != key_text) {
    secret_password_clear_sync(wrap_schema(), nullptr, nullptr, "wrap-id", id_hex.c_str(), nullptr);
    return std::nullopt;
  }
  return sealed;
}

UnsealResult unprotect_key(const std::string& sealed) {
  auto id_hex = wrap_id_of(sealed);
  // A seal of a 64-digit key has one length; any other cannot open with any
  // keyring, so it is known to be broken even while the keyring is away.
  if (!id_hex || sealed.size() != kHeaderLen + kNonceLen + 64 + kTagLen) return {Unsealed::not_a_seal, {}};
  // Asked before libsecret is used, which could otherwise have D-Bus start the service.
  if (!secret_service_running()) return {Unsealed::keyring_unavailable, {}};

  GError* error = nullptr;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
  if (!service) {
    g_clear_error(&error);
    return {Unsealed::keyring_unavailable, {}};
  }
  // The table has no destroy functions and borrows both strings, so `id_hex` must outlive the
  // search.
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("wrap-id"), const_cast<char*>(id_hex->c_str()));
  // SECRET_SEARCH_ALL without SECRET_SEARCH_UNLOCK: locked items are listed
  // as locked instead of raising an unlock prompt.
  GList* items = secret_service_search_sync(
      service, wrap_schema(), attributes,
      static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS), nullptr, &error);
  g_hash_table_unref(attributes);
  g_object_unref(service);
  if (error) {
    g_clear_error(&error);
    g_list_free_full(items, g_object_unref);
    return {Unsealed::keyring_unavailable, {}};
  }
  // The result if no item gets as far as a decryption attempt: items found but all locked, or none
  // found.
  UnsealResult result{items ? Unsealed::keyring_locked : Unsealed::no_item, {}};
  for (GList* l = items; l; l = l->next) {
    auto* item = static_cast<SecretItem*>(l->data);
    if (secret_item_get_locked(item)) continue;
    SecretValue* value = secret_item_get_secret(item);
    if (!value) continue;
    const gchar* wrap_hex = secret_value_get_text(value);
    // `wrap_hex` points into `value`, so it is decoded before the value is released.
    auto wrap = wrap_hex ? from_hex(wrap_hex) : std::nullopt;
    secret_value_unref(value);
    // AES-256 reads 32 bytes from the pointer whatever the string's size. A bad secret is noted,
    // but a later item may still open the seal.
    if (!wrap || wrap->size() != 32) {
      result = {Unsealed::not_a_seal, {}};
      continue;
    }
    auto opened = open_seal(*wrap, sealed);
    // The first unlocked item with a 32-byte secret decides, and the search stops there.
    result = opened ? UnsealResult{Unsealed::opened, *opened} : UnsealResult{Unsealed::not_a_seal, {}};
    break;
  }
  g_list_free_full(items, g_object_unref);
  return result;
}

// The id comes from the sealed bytes themselves, so the caller need not have kept it. Bytes
// without a valid header are ignored.
void forget_protection(const std::string& sealed) {
  auto id_hex = wrap_id_of(sealed);
  if (!id_hex || !secret_service_running()) return;
  secret_password_clear_sync(wrap_schema(), nullptr, nullptr, "wrap-id", id_hex->c_str(), nullptr);
}

}  // namespace morvanith::db
