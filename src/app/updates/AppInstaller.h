// The staged installer: puts a new copy of Nolt beside the destination under a hidden name
// (".Nolt-installing-<UUID>"), readies and checks it there, and only then swaps it into place in
// one atomic exchange, keeping the replaced copy as ".Nolt-previous-<UUID>" until it has gone
// to the Trash (or, when the Trash refuses it, been deleted). Every failure leaves the
// destination as it was and removes the hidden items again.
//
// The four operations are what the copy, the check and the Trash mean for one kind of copy
// (InstallFolder::Installer gives those of an install folder); install() runs them in order.
// Blocking: call install() on a worker thread, never the main thread. The operations must be
// safe to call from there.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

class FileSystem;

class AppInstaller {
public:
    using Path = std::filesystem::path;

    // What an operation says when it fails.
    struct Error {
        enum class Domain { files, status, archive };
        Domain domain = Domain::files;
        // The system's error number, the check's status, or 0.
        int code = 0;
        std::string description;

        bool operator==(const Error&) const = default;
    };

    enum class Step { copy, signature, install };

    struct Failure {
        Step step = Step::copy;
        std::optional<Error> underlying;

        // One sentence for the person: what failed, and what was kept.
        std::string message() const;
        bool operator==(const Failure&) const = default;
    };

    struct Outcome {
        enum class Kind { copied, replaced };
        Kind kind = Kind::copied;
        // For replaced: the old copy went to the Trash (false: it was deleted instead).
        bool trashedOldCopy = false;

        bool operator==(const Outcome&) const = default;
    };

    static constexpr std::string_view stagedPrefix = ".Nolt-installing-";
    static constexpr std::string_view backupPrefix = ".Nolt-previous-";

    virtual ~AppInstaller() = default;

    // Writes a copy of `source` at `target` (which does not exist yet).
    virtual std::expected<void, Error> copy(const Path& source, const Path& target) const = 0;
    // Readies the staged copy before it is checked.
    virtual void prepare(const Path& staged) const = 0;
    // Checks the staged copy: 0 means it is sound.
    virtual std::int32_t verify(const Path& staged) const = 0;
    // Moves an item to the Trash.
    virtual std::expected<void, Error> recycle(const Path& item) const = 0;

    // Puts a copy of `source` at `destination` (the full path of the copy, inside its folder).
    // `files` removes, renames and swaps; it must be safe on this thread.
    [[nodiscard]] std::expected<Outcome, Failure> install(FileSystem& files, const Path& source,
                                                          const Path& destination) const;

    static std::string_view name(Step step);
};

}  // namespace nolt
