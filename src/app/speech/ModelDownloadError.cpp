/*
 * Builds download errors and words them for the person. Each factory sets the kind together with
 * the fields that message() reads for it, while the other fields keep their defaults, so code that
 * makes an error through of() gets a sentence without details.
 */
#include "app/speech/ModelDownloadError.h"

#include <fmt/format.h>

namespace nolt {

// Both counts are in bytes; message() turns them into GB.
ModelDownloadError ModelDownloadError::notEnoughDisk(std::int64_t needed, std::int64_t free) {
    ModelDownloadError error{Kind::notEnoughDisk};
    error.neededBytes = needed;
    error.freeBytes = free;
    return error;
}

ModelDownloadError ModelDownloadError::sizeMismatch(std::int64_t expected, std::int64_t actual) {
    ModelDownloadError error{Kind::sizeMismatch};
    error.expected = expected;
    error.actual = actual;
    return error;
}

ModelDownloadError ModelDownloadError::http(int status) {
    ModelDownloadError error{Kind::http};
    error.status = status;
    return error;
}

ModelDownloadError ModelDownloadError::transport(HTTPError cause) {
    ModelDownloadError error{Kind::transport};
    error.transportError = std::move(cause);
    return error;
}

ModelDownloadError ModelDownloadError::file(FileError cause) {
    ModelDownloadError error{Kind::file};
    error.fileError = std::move(cause);
    return error;
}

ModelDownloadError ModelDownloadError::unverifiable(std::string reason) {
    ModelDownloadError error = of(Kind::unverifiable);
    error.reason = std::move(reason);
    return error;
}

std::string ModelDownloadError::message() const {
    switch (kind) {
        case Kind::notEnoughDisk:
            // Decimal gigabytes with one digit: 2,540,000,000 bytes read as 2.5 GB.
            return fmt::format(
                "Not enough disk space for the note-writing model: it needs about {:.1f} GB free and this computer has "
                "{:.1f} GB. Free some space and try again.",
                static_cast<double>(neededBytes) / 1e9, static_cast<double>(freeBytes) / 1e9);
        case Kind::sizeMismatch:
            // The order is the reverse of the factory's: sizeMismatch(100, 90) reads "90 bytes,
            // not 100".
            return fmt::format(
                "The download server offered a different file than Nolt expects ({} bytes, not {}). Nolt didn't use it. "
                "Try again later.",
                actual, expected);
        case Kind::http:
            // These two say that the file is gone, so a retry would not help. Another status, such
            // as 503, is shown as a number with the advice to try again.
            if (status == 404 || status == 410) {
                return "The model is no longer at its download address. Update Nolt to get a new one.";
            }
            return fmt::format(
                "The download server answered with an error ({}). Try again in a few minutes; the download continues "
                "where it stopped.",
                status);
        case Kind::diskFull:
            return "The disk filled up during the download. Free some space, then choose Try again; the download "
                   "continues where it stopped.";
        case Kind::hashMismatch:
            return "The downloaded model didn't match its checksum, so Nolt deleted it. Choose Try again to download it "
                   "fresh.";
        case Kind::interrupted:
            return "The download stopped before it finished. Choose Try again; it continues where it stopped.";
        case Kind::alreadyDownloading:
            return "This model is already being downloaded. Wait for that download to finish.";
        case Kind::unverifiable:
            // The reason is shown as it stands, so it must be a whole sentence for the person.
            if (!reason.empty()) return reason;
            return "Nolt doesn't know this model's checksum, so it can't check a download of it. Update Nolt to get the "
                   "model's details.";
        // The cause is absent when the error was made by of(), hence the general sentence here and
        // for a file error.
        case Kind::transport: return transportError ? transportError->message() : "The download failed.";
        case Kind::file: return fileError ? fileError->message() : "The model file could not be written.";
        case Kind::cancelled: return "The download was stopped. Choose Try again; it continues where it stopped.";
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers that check
    // enum switches can point out a new kind without a sentence.
    return {};
}

}  // namespace nolt
