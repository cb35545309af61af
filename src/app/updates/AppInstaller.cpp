/*
 * Runs an installation as a fixed sequence: copy to a hidden staged name, prepare, verify, then
 * move or exchange into place. The destination is not touched until the staged copy has passed its
 * check, and each failure before that point removes the staged item and names the step that
 * failed. Once the exchange has succeeded the result is a success, whatever becomes of the old
 * copy.
 */
#include "app/updates/AppInstaller.h"

#include <cerrno>
#include <cstring>

#include "core/base/UUID.h"
#include "core/files/FileSystem.h"

namespace nolt {

namespace {

AppInstaller::Error systemError(int number, std::string_view what) {
    return AppInstaller::Error{.domain = AppInstaller::Error::Domain::files,
                               .code = number,
                               .description = std::string(what) + ": " + std::strerror(number)};
}

}  // namespace

std::string_view AppInstaller::name(Step step) {
    switch (step) {
        case Step::copy: return "copy";
        case Step::signature: return "signature";
        case Step::install: return "install";
    }
    return {};
}

std::string AppInstaller::Failure::message() const {
    std::string sentence;
    switch (step) {
        case Step::copy: sentence = "Nolt couldn't unpack the update."; break;
        case Step::signature:
            sentence = "The update didn't pass its check after unpacking, so Nolt didn't install it.";
            break;
        case Step::install: sentence = "Nolt couldn't put the update in place."; break;
    }
    // The parts join into one text. A copy failure described as "No space left" gives "Nolt
    // couldn't unpack the update. No space left. This copy of Nolt is unchanged." The full stop is
    // added only where the description lacks one.
    if (underlying && !underlying->description.empty()) sentence += " " + underlying->description;
    if (!sentence.ends_with('.')) sentence += '.';
    return sentence + " This copy of Nolt is unchanged.";
}

std::expected<AppInstaller::Outcome, AppInstaller::Failure> AppInstaller::install(FileSystem& files, const Path& source,
                                                                                  const Path& destination) const {
    // Staging happens in the destination's own folder because a rename or an exchange works only
    // within one file system. The staged and backup names share one random token, so separate runs
    // don't collide.
    const Path folder = destination.parent_path();
    const std::string token = UUID::random().text();
    const Path staged = folder / (std::string(stagedPrefix) + token);
    auto removeQuietly = [&files](const Path& path) {
        if (files.exists(path)) (void)files.removeTree(path);
    };

    // A failed copy may have written part of the tree, so the staged path is removed here too.
    if (auto copied = copy(source, staged); !copied) {
        removeQuietly(staged);
        return std::unexpected(Failure{Step::copy, copied.error()});
    }
    prepare(staged);
    // Any status but 0 stops the installation. A status of 3 is kept as the code and also reads
    // "Its check ended with status 3." in the description.
    if (const std::int32_t status = verify(staged); status != 0) {
        removeQuietly(staged);
        return std::unexpected(Failure{
            Step::signature, Error{.domain = Error::Domain::status,
                                   .code = status,
                                   .description = "Its check ended with status " + std::to_string(status) + "."}});
    }

    if (!files.exists(destination)) {
        // The exists() test and this rename are two separate steps, and something could appear at
        // the destination between them, hence the rename that doesn't replace. The error below
        // keeps its default domain, files.
        if (auto moved = files.renameNoReplace(staged, destination); !moved) {
            removeQuietly(staged);
            return std::unexpected(Failure{
                Step::install, Error{.code = moved.error().errorNumber, .description = moved.error().message()}});
        }
        return Outcome{Outcome::Kind::copied};
    }

    // Both names stay taken throughout the exchange, so the destination is never missing, not
    // even for a moment.
    if (auto swapped = files.exchange(staged, destination); !swapped) {
        // The exchange is all or nothing: the destination still holds the old copy.
        removeQuietly(staged);
        return std::unexpected(
            Failure{Step::install, systemError(swapped.error().errorNumber, "Nolt could not swap in the new copy")});
    }
    // The old copy now has the staged name; it waits under the backup name for the Trash.
    const Path backup = folder / (std::string(backupPrefix) + token);
    // If the rename to the backup name fails, the old copy still sits under the staged name and is
    // recycled from there.
    const Path old = files.renameNoReplace(staged, backup) ? backup : staged;
    if (auto recycled = recycle(old); recycled) return Outcome{Outcome::Kind::replaced, true};
    // The new copy is already in place, so a refusal by the Trash changes only the flag in the
    // outcome, not its kind.
    removeQuietly(old);
    return Outcome{Outcome::Kind::replaced, false};
}

}  // namespace nolt
