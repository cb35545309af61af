/*
 * Converts TXT records to and from Avahi's linked string lists, copying keys and values so that
 * neither side refers to the other's memory.
 */
#include "platform/dnssd/AvahiStrings.h"

#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>

namespace nolt::AvahiStrings {

AvahiStringList* list(const TXTRecord& txt) {
    // Null is Avahi's empty list, so an empty record returns null.
    AvahiStringList* list = nullptr;
    for (const auto& [key, value] : txt)
        list = avahi_string_list_add_pair_arbitrary(list, key.c_str(), reinterpret_cast<const uint8_t*>(value.data()),
                                                    value.size());
    return list;
}

TXTRecord record(AvahiStringList* list) {
    TXTRecord txt;
    for (AvahiStringList* item = list; item != nullptr; item = avahi_string_list_get_next(item)) {
        char* key = nullptr;
        char* value = nullptr;
        size_t size = 0;
        if (avahi_string_list_get_pair(item, &key, &value, &size) < 0) continue;
        // The value is copied by size because it may hold zero bytes.
        txt.emplace(key, value == nullptr ? std::string() : std::string(value, size));
        avahi_free(key);
        avahi_free(value);
    }
    return txt;
}

}  // namespace nolt::AvahiStrings
