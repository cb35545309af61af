// TXT records between our map and Avahi's string lists. Free functions; any thread.
#pragma once

#include "platform/dnssd/DNSSDService.h"

struct AvahiStringList;

namespace nolt::AvahiStrings {

// A new list the caller frees with avahi_string_list_free.
AvahiStringList* list(const TXTRecord& txt);
// A key without "=" reads as an empty value; a repeated key keeps its first value.
TXTRecord record(AvahiStringList* list);

}  // namespace nolt::AvahiStrings
