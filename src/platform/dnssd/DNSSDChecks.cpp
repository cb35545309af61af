/*
 * Refuses names, types, ports and TXT entries that DNS-SD cannot carry. The check of a whole
 * service runs the type and TXT checks in turn and returns the first failure, with the reason in
 * the error's detail.
 */
#include "platform/dnssd/DNSSDChecks.h"

#include <avahi-common/domain.h>

#include "core/text/Utf8.h"

namespace nolt::DNSSDChecks {

namespace {

std::unexpected<DNSSDError> invalid(std::string detail) {
    return std::unexpected(DNSSDError{DNSSDError::Kind::invalid, std::move(detail)});
}

// DNS-SD keys are printable US-ASCII without "=", and should be at most nine characters.
bool validKey(const std::string& key) {
    if (key.empty() || key.size() > 9) return false;
    for (char c : key)
        if (c < 0x20 || c > 0x7e || c == '=') return false;
    return true;
}

}  // namespace

std::expected<void, DNSSDError> type(const std::string& type) {
    // Avahi's check reads a C string and stops at the first zero byte, so "_a._tcp" followed by a
    // zero byte and more text would pass without the search.
    if (!avahi_is_valid_service_type_strict(type.c_str()) || type.find('\0') != std::string::npos)
        return invalid("\"" + type + "\" is not a service type like _name._tcp");
    return {};
}

std::expected<void, DNSSDError> txt(const TXTRecord& txt) {
    for (const auto& [key, value] : txt) {
        if (!validKey(key))
            return invalid("the TXT key \"" + key + "\" is not 1 to 9 printable ASCII characters without \"=\"");
        // The 1 counts the "=": a 9-byte key leaves 245 bytes for its value, since 9 + 1 + 245 =
        // 255.
        if (key.size() + 1 + value.size() > 255)
            return invalid("the TXT entry \"" + key + "\" is longer than 255 bytes");
    }
    return {};
}

std::expected<void, DNSSDError> service(const DNSSDService& service) {
    if (service.name.empty() || service.name.size() > 63 || !Utf8::isValid(service.name) ||
        service.name.find('\0') != std::string::npos)
        return invalid("a service name must be 1 to 63 bytes of UTF-8 text");
    if (auto checked = type(service.type); !checked) return checked;
    if (service.port == 0) return invalid("a service needs a port other than 0");
    return txt(service.txt);
}

}  // namespace nolt::DNSSDChecks
