// The document rules of MeetingRepository: reading with the backup, writing with the backup,
// and the one-time legacy copy.
#include "core/storage/MeetingRepository.h"

#include "core/base/SystemClock.h"
#include "core/files/DamagedFile.h"
#include "core/json/JSONObject.h"
#include "core/storage/StorageNotices.h"
#include "core/text/Utf8.h"

namespace nolt {

namespace {

// A read that found no file by that name (also when a folder on its way is not a folder).
bool isMissing(const std::expected<std::string, FileError>& read) {
    return !read && read.error().reason == FileErrorReason::system &&
           (read.error().errorNumber == ENOENT || read.error().errorNumber == ENOTDIR);
}

// Bytes whose only fault is ill-formed UTF-8.
bool readsOnceRepaired(std::string_view bytes, const MeetingRepository::DocumentCheck& check) {
    return !Utf8::isValid(bytes) && check(Utf8::repaired(bytes));
}

}  // namespace

std::optional<std::string> MeetingRepository::readDocument(const Path& file, const DocumentRead& read) const {
    const bool existed = files_->exists(file);
    std::expected<std::string, FileError> bytes = files_->readFile(file, DocumentCoding::maximumDocumentBytes);
    const std::string name = file.filename().string();
    // Only damage falls back to the backup: bytes that were read and do not decode, or a
    // missing file. Any other failure (no descriptor left, an I/O error, no permission, a
    // file beyond the bound) says nothing about the file, which is likely newer than its
    // backup: it stays as it is, unread.
    if (!bytes && !isMissing(bytes)) {
        return StorageNotices::unreadable(name);
    }
    if (bytes) {
        const Reading reading = read(std::move(*bytes));
        if (reading == Reading::accepted) {
            return std::nullopt;
        }
        // A newer version's document stays exactly as it is: its backup is older still.
        if (reading == Reading::newerVersion) {
            return StorageNotices::unreadable(name);
        }
    }
    const std::expected<std::string, FileError> backup =
        files_->readFile(backupURL(file), DocumentCoding::maximumDocumentBytes);
    // The reading takes a copy: the backup's text is what is put back in the file's place.
    if (backup && read(*backup) == Reading::accepted) {
        if (isOpenForWriting()) {
            // A failure leaves the damaged file, and the next load restores again.
            (void)files_->replaceAtomically(file, *backup);
        }
        return StorageNotices::restored(name);
    }
    if (existed) {
        return StorageNotices::unreadable(name);
    }
    return std::nullopt;
}

std::expected<MeetingRepository::DocumentSaved, StorageError> MeetingRepository::writeWithBackup(
    std::string_view bytes, const Path& file, const DocumentCheck& check) const {
    if (std::expected<void, StorageError> writable = ensureWritable(); !writable) {
        return std::unexpected(std::move(writable.error()));
    }
    const std::expected<std::string, FileError> current = files_->readFile(file, DocumentCoding::maximumDocumentBytes);
    if (!current && !isMissing(current)) {
        // The current file could not be read, so it cannot be backed up: writing now would
        // drop its generation. A file beyond the bound is never replaced at all.
        if (current.error().reason == FileErrorReason::tooLarge) {
            return std::unexpected(
                StorageError::document(StorageError::Kind::unreadableDocument, file.filename().string()));
        }
        return std::unexpected(StorageError::file(current.error()));
    }
    std::optional<Path> keptAside;
    if (current && *current == bytes) {
        // A retry of a save whose rename landed but whose folder sync failed: the backup holds
        // the generation before, which refreshing it from these bytes would lose.
    } else if (current && (check(*current) || readsOnceRepaired(*current, check))) {
        // A document read with replaced characters keeps its original bytes in the backup.
        if (std::expected<void, FileError> kept = files_->replaceAtomically(backupURL(file), *current); !kept) {
            return std::unexpected(StorageError::file(kept.error()));
        }
    } else if (current) {
        // The current file cannot be used: never back it up over a good backup. When no backup
        // holds its content either, it may be the only copy of it, so it goes aside whole
        // rather than being overwritten or blocking this save and every one after it.
        const std::string name = file.filename().string();
        if (DocumentCoding::isNewerVersion(*current)) {
            return std::unexpected(StorageError::document(StorageError::Kind::newerDocument, name));
        }
        const std::expected<std::string, FileError> backup =
            files_->readFile(backupURL(file), DocumentCoding::maximumDocumentBytes);
        if (!backup || !check(*backup)) {
            std::expected<Path, FileError> aside = DamagedFile::setAside(*files_, file, SystemClock().now());
            if (!aside) {
                return std::unexpected(StorageError::file(aside.error()));
            }
            keptAside = std::move(*aside);
        }
    }
    if (std::expected<void, FileError> written = files_->replaceAtomically(file, bytes); !written) {
        // The damaged file goes back to its name, so that the next load still says it is there.
        if (keptAside) {
            (void)files_->renameNoReplace(*keptAside, file);
        }
        return std::unexpected(StorageError::file(written.error()));
    }
    if (!keptAside) {
        return DocumentSaved{};
    }
    const std::string name = file.filename().string();
    return DocumentSaved{.notice = StorageNotices::keptAside(name, keptAside->filename().string()),
                         .outdated = StorageNotices::unreadable(name)};
}

std::expected<void, StorageError> MeetingRepository::preserveLegacyDocument(const Path& file) const {
    if (std::expected<void, StorageError> writable = ensureWritable(); !writable) {
        return writable;
    }
    const Path legacy = legacyURL(file);
    if (files_->exists(legacy)) {
        return {};
    }
    const std::expected<std::string, FileError> bytes = files_->readFile(file, DocumentCoding::maximumDocumentBytes);
    if (!bytes) {
        return {};
    }
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
    if (!document) {
        return {};
    }
    const std::expected<JSONObject, JSONError> object = document->root().object();
    if (!object || object->find("schemaVersion")) {
        return {};
    }
    if (std::expected<void, FileError> copied = files_->replaceAtomically(legacy, *bytes); !copied) {
        return std::unexpected(StorageError::file(copied.error()));
    }
    return {};
}

}  // namespace nolt
