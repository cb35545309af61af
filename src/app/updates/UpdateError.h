// An error of the update machinery, as its user driver, its log lines and the problem
// classification see it: a domain, a code, a description and the error it came from. The
// updater's own refusals of a check carry the updater domain; a transfer that failed carries
// the network domain; the feed updater's own failures carry the framework domain with the codes
// below. Plain value.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <system_error>

namespace nolt {

struct UpdateError {
    enum class Domain { updater, network, framework, other };

    // The framework domain's codes.
    static constexpr int feedUnreadable = 1000;    // the feed is not a readable update list
    static constexpr int noUpdate = 1001;          // nothing newer is published
    static constexpr int feedLoadFailed = 1002;    // loading the feed or its signature failed
    static constexpr int downloadFailed = 2001;    // loading the update failed
    static constexpr int unpackFailed = 3000;      // the downloaded update is not complete
    static constexpr int signatureFailed = 3001;   // the feed's signature does not verify
    static constexpr int validationFailed = 3002;  // the download does not match the signed feed
    static constexpr int installFailed = 4000;     // putting the update in place failed

    // The updater domain's codes: its refusals of a check.
    static constexpr int busy = 1;
    static constexpr int firstCheckGrace = 2;

    Domain domain = Domain::other;
    int code = 0;
    std::string description;
    std::shared_ptr<const UpdateError> underlying;

    static UpdateError framework(int code, std::string description, std::shared_ptr<const UpdateError> cause = {});
    static UpdateError updater(int code, std::string description);

    // A reverse-DNS text per domain, for the diagnostic log's error fields.
    std::string_view domainText() const;
    // The same domain and code as an error code, for DiagnosticLog::errorFields.
    std::error_code errorCode() const;
};

}  // namespace nolt
