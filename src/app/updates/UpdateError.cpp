/*
 * Builds update errors and maps them to std::error_code. Each domain has one category object, and
 * domainText() supplies both the log text and that category's name, so the two agree.
 */
#include "app/updates/UpdateError.h"

namespace nolt {

namespace {
// One category per domain, named by the domain's text.
class UpdateErrorCategory final : public std::error_category {
public:
    explicit UpdateErrorCategory(UpdateError::Domain domain) : domain_(domain) {}
    // The temporary error is gone when this returns, but the pointer stays valid because
    // domainText() returns string literals. They also supply the terminating NUL that a C string
    // needs; text built at run time would break both.
    const char* name() const noexcept override { return UpdateError{domain_}.domainText().data(); }
    std::string message(int code) const override { return "update error " + std::to_string(code); }

private:
    UpdateError::Domain domain_;
};

const std::error_category& categoryOf(UpdateError::Domain domain) {
    // std::error_code keeps a pointer to its category and compares categories by address. One
    // static object per domain therefore makes equal errors compare equal and outlives the codes
    // that refer to it.
    static const UpdateErrorCategory updater(UpdateError::Domain::updater), network(UpdateError::Domain::network),
        framework(UpdateError::Domain::framework), other(UpdateError::Domain::other);
    switch (domain) {
        case UpdateError::Domain::updater: return updater;
        case UpdateError::Domain::network: return network;
        case UpdateError::Domain::framework: return framework;
        case UpdateError::Domain::other: return other;
    }
    return other;
}
}  // namespace

UpdateError UpdateError::framework(int code, std::string description, std::shared_ptr<const UpdateError> cause) {
    return UpdateError{Domain::framework, code, std::move(description), std::move(cause)};
}

UpdateError UpdateError::updater(int code, std::string description) {
    return UpdateError{Domain::updater, code, std::move(description), {}};
}

std::string_view UpdateError::domainText() const {
    switch (domain) {
        case Domain::updater: return "app.nolt.Nolt.updater";
        case Domain::network: return "app.nolt.Nolt.http";
        case Domain::framework: return "app.nolt.Nolt.update";
        case Domain::other: return "other";
    }
    return "other";
}

}  // namespace nolt

namespace nolt {
// A code of 0, the default, gives an error_code that tests as false in each domain.
std::error_code UpdateError::errorCode() const { return std::error_code(code, categoryOf(domain)); }
}  // namespace nolt
