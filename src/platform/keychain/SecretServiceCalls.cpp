/*
 * Reads, stores, lists and removes keyring items by blocking on libsecret; each operation starts
 * with connect() and stops at its first error. lookup() and clear() find their items through
 * search(), which asks for unlocking, while accounts() runs its own search without asking. GError
 * results become KeyStoreError values in errorOf(). What libsecret allocates is held in
 * unique_ptrs whose deleters match the way it has to be released, so the early returns leak
 * nothing.
 */
#include "platform/keychain/SecretServiceCalls.h"

#include <libsecret/secret.h>

#include <cstring>
#include <memory>
#include <string_view>

#include "core/base/BundleIdentifier.h"

namespace nolt::SecretServiceCalls {

namespace {

using Kind = KeyStoreError::Kind;

// unique_ptr does not run its deleter on a null pointer, so this and the deleters below need no
// null check of their own.
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using ErrorPointer = std::unique_ptr<GError, ErrorFree>;

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

struct HashTableUnref {
    void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

struct ValueUnref {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};

// A search hands over both the list cells and a reference to each item, so both are released here.
// A SecretItem pointer taken from the list is borrowed and is valid only while the list lives.
struct ItemListFree {
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};

// Built once, on first use. SecretSchema stores just a pointer to its name, so the string is
// static too and is initialised first. The attributes left zeroed mark the end of the attribute
// list. With SECRET_SCHEMA_NONE the schema name takes part in matching: items saved under another
// name are not found, so changing the name would hide the existing ones.
const SecretSchema& schema() {
    static const std::string name = schemaName();
    static const SecretSchema value = [] {
        SecretSchema made{};
        made.name = name.c_str();
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return value;
}

// Both arguments must outlive the returned table; a temporary string passed here would leave it
// with a dangling pointer. The table has no destroy functions, so freeing it leaves keys and
// values alone.
std::unique_ptr<GHashTable, HashTableUnref> attributesOf(const std::string& service, const std::string& account) {
    // The table only points at the strings, which outlive every call that uses it.
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    g_hash_table_insert(table, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    return std::unique_ptr<GHashTable, HashTableUnref>(table);
}

// GLib gives D-Bus errors it has no registered code for one generic code, so such an error can be
// told apart only by its remote name. That name comes back as a newly allocated string, hence the
// g_free.
bool remoteErrorIs(const GError* error, std::string_view name) {
    if (!g_dbus_error_is_remote_error(error)) return false;
    gchar* remote = g_dbus_error_get_remote_error(error);
    const bool same = remote && name == remote;
    g_free(remote);
    return same;
}

// Needs a non-null error. Domain and code are kept whatever the kind turns out to be. What matches
// no branch stays failed: G_DBUS_ERROR_SERVICE_UNKNOWN becomes unavailable, for example, but
// G_DBUS_ERROR_NO_REPLY remains failed.
KeyStoreError errorOf(const GError* error) {
    KeyStoreError failure{Kind::failed, g_quark_to_string(error->domain), error->code};
    if (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED) {
        failure.kind = Kind::locked;
    } else if (remoteErrorIs(error, "org.freedesktop.Secret.Error.IsLocked")) {
        failure.kind = Kind::locked;
    } else if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED) {
        // The unlock prompt was dismissed.
        failure.kind = Kind::locked;
    } else if (error->domain == G_DBUS_ERROR &&
               (error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER ||
                error->code == G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND || error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED ||
                error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED || error->code == G_DBUS_ERROR_NO_SERVER)) {
        failure.kind = Kind::unavailable;
    }
    return failure;
}

// The shared connection to the Secret Service with a session open. Without a session bus, or
// with nobody owning the Secret Service name on it, there is no keyring to talk to.
[[nodiscard]] std::expected<std::unique_ptr<SecretService, ObjectUnref>, KeyStoreError> connect() {
    GError* raw = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw);
    ErrorPointer error(raw);
    if (!service) {
        KeyStoreError failure = error ? errorOf(error.get()) : KeyStoreError::of(Kind::unavailable);
        // Without a connection no operation can go on, so an unclassified error counts as
        // unavailable here; locked stays locked, and domain and code still describe the original
        // error.
        if (failure.kind == Kind::failed) failure.kind = Kind::unavailable;
        return std::unexpected(failure);
    }
    return std::unique_ptr<SecretService, ObjectUnref>(service);
}

// The items of the pair, locked ones included; a locked item is first offered for unlocking
// (the keyring may prompt the person).
[[nodiscard]] std::expected<std::unique_ptr<GList, ItemListFree>, KeyStoreError> search(SecretService* connection,
                                                                                        const std::string& service,
                                                                                        const std::string& account,
                                                                                        SecretSearchFlags more) {
    const auto attributes = attributesOf(service, account);
    GError* raw = nullptr;
    // Without SECRET_SEARCH_ALL in `more`, the search returns at most one item, which is enough
    // for lookup(); clear() passes it to get them all.
    const auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_UNLOCK | more);
    std::unique_ptr<GList, ItemListFree> items(
        secret_service_search_sync(connection, &schema(), attributes.get(), flags, nullptr, &raw));
    ErrorPointer error(raw);
    // The error decides, not the list: an empty GList is a null pointer, so a search that matched
    // nothing also returns null and is a success.
    if (error) return std::unexpected(errorOf(error.get()));
    return items;
}

}  // namespace

std::string schemaName() { return std::string(BundleIdentifier::value); }

[[nodiscard]] std::expected<std::string, KeyStoreError> lookup(const std::string& service, const std::string& account) {
    auto connection = connect();
    if (!connection) return std::unexpected(connection.error());
    // SECRET_SEARCH_LOAD_SECRETS fetches the secret along with the item; without it
    // secret_item_get_secret() would have nothing to return.
    auto items = search(connection->get(), service, account, SECRET_SEARCH_LOAD_SECRETS);
    if (!items) return std::unexpected(items.error());
    if (!*items) return std::unexpected(KeyStoreError::of(Kind::notFound));
    auto* item = static_cast<SecretItem*>(items->get()->data);
    // Still locked after the search asked to unlock it: the person did not, or could not.
    if (secret_item_get_locked(item)) return std::unexpected(KeyStoreError::of(Kind::locked));
    std::unique_ptr<SecretValue, ValueUnref> value(secret_item_get_secret(item));
    if (!value) return std::unexpected(KeyStoreError::of(Kind::locked));
    gsize length = 0;
    // The length is passed on explicitly, so a secret containing zero bytes comes back whole. The
    // string copies the bytes before `value` releases them.
    const gchar* bytes = secret_value_get(value.get(), &length);
    return std::string(bytes, length);
}

[[nodiscard]] std::expected<void, KeyStoreError> store(const std::string& service, const std::string& account,
                                                       const std::string& secret, const std::string& label) {
    auto connection = connect();
    if (!connection) return std::unexpected(connection.error());
    const auto attributes = attributesOf(service, account);
    // The explicit size keeps zero bytes inside the secret, where a length of -1 would make
    // libsecret stop at the first one.
    std::unique_ptr<SecretValue, ValueUnref> value(
        secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "application/octet-stream"));
    // What the person sees in Passwords and Keys.
    const std::string shown = label.empty() ? "Nolt: " + account + " (" + service + ")" : label;
    GError* raw = nullptr;
    // libsecret updates an item of the collection whose attributes match instead of adding
    // another, which is what keeps one item per service and account.
    const gboolean stored =
        secret_service_store_sync(connection->get(), &schema(), attributes.get(), SECRET_COLLECTION_DEFAULT,
                                  shown.c_str(), value.get(), nullptr, &raw);
    ErrorPointer error(raw);
    if (!stored) return std::unexpected(error ? errorOf(error.get()) : KeyStoreError::of(Kind::failed));
    return {};
}

[[nodiscard]] std::expected<std::vector<std::string>, KeyStoreError> accounts(const std::string& service) {
    auto connection = connect();
    if (!connection) return std::unexpected(connection.error());
    // Holds the service alone, so that every account matches; attributesOf() would add an account
    // and narrow the search to it.
    GHashTable* table = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(table, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
    const std::unique_ptr<GHashTable, HashTableUnref> attributes(table);
    GError* raw = nullptr;
    // No SECRET_SEARCH_UNLOCK: attributes can be read while an item is locked, so listing does not
    // prompt the person. No match gives an empty vector, not notFound.
    std::unique_ptr<GList, ItemListFree> items(
        secret_service_search_sync(connection->get(), &schema(), attributes.get(), SECRET_SEARCH_ALL, nullptr, &raw));
    ErrorPointer error(raw);
    if (error) return std::unexpected(errorOf(error.get()));
    std::vector<std::string> found;
    for (GList* each = items.get(); each; each = each->next) {
        const std::unique_ptr<GHashTable, HashTableUnref> held(
            secret_item_get_attributes(static_cast<SecretItem*>(each->data)));
        // An item without an account attribute is skipped. The name is copied into `found` because
        // `held` is released at the end of each pass.
        if (const auto* account = static_cast<const char*>(g_hash_table_lookup(held.get(), "account")))
            found.emplace_back(account);
    }
    return found;
}

[[nodiscard]] std::expected<void, KeyStoreError> clear(const std::string& service, const std::string& account) {
    auto connection = connect();
    if (!connection) return std::unexpected(connection.error());
    // Found and removed one by one, so that an item a locked keyring keeps is reported as
    // locked rather than passed over as if it were gone.
    auto items = search(connection->get(), service, account, SECRET_SEARCH_ALL);
    if (!items) return std::unexpected(items.error());
    // With no item the loop does not run and the result is success. A failure midway leaves
    // earlier removals in place: if the second of three items is locked, the first is gone, the
    // third is untouched and the caller gets locked.
    for (GList* each = items->get(); each; each = each->next) {
        auto* item = static_cast<SecretItem*>(each->data);
        if (secret_item_get_locked(item)) return std::unexpected(KeyStoreError::of(Kind::locked));
        GError* raw = nullptr;
        secret_item_delete_sync(item, nullptr, &raw);
        ErrorPointer error(raw);
        if (error) return std::unexpected(errorOf(error.get()));
    }
    return {};
}

}  // namespace nolt::SecretServiceCalls
