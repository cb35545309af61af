/*
 * Maps a storage error to a std::error_code: a system error number passes through unchanged, and
 * anything else gets a number built from its kind and reason.
 */
#include "app/store/StorageErrorCode.h"

#include <string>

namespace nolt {

namespace {

class StorageCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "nolt.storage"; }
    std::string message(int code) const override { return "storage error " + std::to_string(code); }
};

// Error codes compare their categories by address, so there has to be a single instance for equal
// codes to be equal.
const StorageCategory& storageCategory() {
    static const StorageCategory category;
    return category;
}

}  // namespace

std::error_code errorCode(const StorageError& error) {
    if (error.fileError && error.fileError->errorNumber != 0) {
        return std::error_code(error.fileError->errorNumber, std::generic_category());
    }
    // Nolt's own refusals: the kind, and for a refused file the reason after it.
    int code = static_cast<int>(error.kind) + 1;
    // A kind of value 2 gives 3, and with a file reason of value 4 it gives 34. The added 1 keeps
    // the first kind from becoming 0, which std::error_code treats as no error.
    if (error.fileError) code = code * 10 + static_cast<int>(error.fileError->reason);
    return std::error_code(code, storageCategory());
}

}  // namespace nolt
