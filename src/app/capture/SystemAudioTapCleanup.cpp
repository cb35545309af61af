/*
 * Puts the creator's pid into a name and later reads it back, so leftovers can be judged from
 * names alone. The caller passes the names in use and the liveness test, for which isProcessAlive
 * fits.
 */
#include "app/capture/SystemAudioTapCleanup.h"

#include <cerrno>
#include <charconv>
#include <csignal>

namespace nolt::SystemAudioTapCleanup {

std::string uid(pid_t pid, const UUID& id) { return std::string(prefix) + std::to_string(pid) + "." + id.text(); }

std::vector<std::uint32_t> leftovers(const std::vector<Object>& objects, const std::set<std::string>& activeUIDs,
                                     pid_t currentPID, const std::function<bool(pid_t)>& isAlive) {
    std::vector<std::uint32_t> found;
    for (const Object& object : objects) {
        if (!object.uid.starts_with(prefix) || activeUIDs.contains(object.uid)) continue;
        std::string_view rest = std::string_view(object.uid).substr(prefix.size());
        while (rest.starts_with('.')) rest.remove_prefix(1);
        const std::string_view piece = rest.substr(0, rest.find('.'));
        std::string_view digits = piece;
        if (digits.starts_with('+')) digits.remove_prefix(1);
        std::int32_t pid = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The text up to the next dot must be one whole 32-bit number: 12x stops early and
        // 99999999999 overflows, so neither counts as a pid.
        const bool numeric = !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
        // An unreadable pid makes a leftover without asking isAlive. So does our own pid, as names
        // still in use were skipped above.
        if (!numeric || pid == currentPID || !isAlive(pid)) found.push_back(object.id);
    }
    return found;
}

bool isProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace nolt::SystemAudioTapCleanup
