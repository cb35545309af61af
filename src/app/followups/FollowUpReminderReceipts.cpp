/*
 * Holds the receipts in memory and exchanges them with one JSON file: refresh() merges the file
 * in, store() changes memory alone, and save() writes memory out whole. save() does not read the
 * file first, so a receipt that something else put there is kept only if refresh() ran before.
 * Unknown keys travel both ways, for each receipt and for the top level.
 */
#include "app/followups/FollowUpReminderReceipts.h"

#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONStyle.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

const KnownKeys& receiptKeys() {
    static const KnownKeys keys{"identifier", "listName", "payloadSHA256", "exportedAt"};
    return keys;
}

const KnownKeys& documentKeys() {
    static const KnownKeys keys{"schemaVersion", "receipts"};
    return keys;
}

std::expected<FollowUpReminderReceipts::Receipt, JSONError> readReceipt(JSONElement element) {
    RecordReader reader(element);
    FollowUpReminderReceipts::Receipt receipt;
    reader.required("identifier", receipt.identifier);
    reader.required("listName", receipt.listName);
    reader.optional("payloadSHA256", receipt.payloadSHA256);
    reader.required("exportedAt", receipt.exportedAt);
    reader.unknownFields(receiptKeys(), receipt.unknownFields);
    return std::move(reader).finish(std::move(receipt));
}

// The file's keys win over memory's.
void unite(UnknownFields& into, const UnknownFields& file) {
    // With a=1, b=2 in memory and b=3 in the file, the union is a=1, b=3.
    for (const auto& [key, value] : file) into.insert_or_assign(key, value);
}

}  // namespace

FollowUpReminderReceipts::FollowUpReminderReceipts(FileSystem& files, std::filesystem::path localFolder,
                                                   Persist persist)
    : files_(files), file_(localFolder / fileName), persist_(std::move(persist)) {
    if (!persist_) {
        // The lambda holds the file system by reference, as files_ does, so it must outlive this
        // object. Mode 0600 lets only the file's owner read and write it.
        persist_ = [&files](const std::string& bytes, const std::filesystem::path& file) {
            return files.replaceAtomically(file, bytes, 0600).has_value();
        };
    }
}

// The pointer stays usable while this object lives, since map nodes do not move and nothing erases
// them, but a later store() or refresh() can change the receipt behind it.
const FollowUpReminderReceipts::Receipt* FollowUpReminderReceipts::find(const std::string& token) const {
    const auto found = receipts_.find(token);
    return found == receipts_.end() ? nullptr : &found->second;
}

bool FollowUpReminderReceipts::refresh() {
    const std::expected<FileStatus, FileError> status = files_.linkStatus(file_);
    // A file that does not exist yet counts as a successful refresh with nothing to merge, so that
    // the first save can follow.
    if (!status) return status.error().notFound();
    if (!status->isRegular() || status->size > maxBytes) return false;
    // The limit is given again to the read because the file can grow after its status was taken.
    const std::expected<std::string, FileError> bytes = files_.readFile(file_, maxBytes);
    if (!bytes) return false;
    const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
    if (!document) return false;
    const std::expected<JSONObject, JSONError> root = document->root().object();
    if (!root) return false;
    const std::expected<std::int64_t, JSONError> version = root->required<std::int64_t>("schemaVersion");
    const std::expected<JSONObject, JSONError> stored = root->required<JSONObject>("receipts");
    if (!version || *version != 1 || !stored || stored->size() > maxReceipts) return false;
    // Receipts are gathered apart from receipts_, so a bad key or receipt halfway through leaves
    // memory as it was.
    std::map<std::string, Receipt> read;
    for (const JSONObject::Member member : *stored) {
        if (!UUID::parse(member.key)) return false;
        std::expected<Receipt, JSONError> receipt = readReceipt(member.value);
        if (!receipt) return false;
        read.emplace(std::string(member.key), std::move(*receipt));
    }
    const std::expected<UnknownFields, JSONError> fields =
        RecordCoding::unknownFields(document->root(), documentKeys());
    if (!fields) return false;
    for (auto& [token, receipt] : read) {
        if (const auto mine = receipts_.find(token); mine != receipts_.end()) {
            // The known fields come from the file alone; only the unknown ones are combined,
            // starting from memory's so that the file's values replace them. Receipts that exist
            // in memory only are not visited and stay.
            UnknownFields united = std::move(mine->second.unknownFields);
            unite(united, receipt.unknownFields);
            receipt.unknownFields = std::move(united);
        }
        receipts_.insert_or_assign(token, std::move(receipt));
    }
    unite(documentFields_, *fields);
    // Both sides can be within the limit and their union not: 4,000 receipts in memory and 200
    // different ones in the file make 4,200 and give false. Unlike the failures above, this one
    // comes after memory has been merged.
    return receipts_.size() <= maxReceipts;
}

std::optional<std::string> FollowUpReminderReceipts::encode(const std::map<std::string, Receipt>& receipts,
                                                            const UnknownFields& documentFields) {
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, documentFields, documentKeys());
    RecordCoding::encodeMember(writer, "schemaVersion", std::int64_t{1});
    writer.key("receipts");
    writer.beginObject();
    // The map iterates in token order, so the order of the receipts in the text does not depend on
    // when they were stored.
    for (const auto& [token, receipt] : receipts) {
        writer.key(token);
        writer.beginObject();
        RecordCoding::encodeUnknownFields(writer, receipt.unknownFields, receiptKeys());
        RecordCoding::encodeMember(writer, "identifier", receipt.identifier);
        RecordCoding::encodeMember(writer, "listName", receipt.listName);
        RecordCoding::encodeMember(writer, "payloadSHA256", receipt.payloadSHA256);
        RecordCoding::encodeMember(writer, "exportedAt", receipt.exportedAt);
        writer.endObject();
    }
    writer.endObject();
    writer.endObject();
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    return text ? std::optional(std::move(*text)) : std::nullopt;
}

bool FollowUpReminderReceipts::save() {
    const std::optional<std::string> bytes = encode(receipts_, documentFields_);
    // This is the size refresh() accepts too: a text of 1,048,576 bytes is written, one byte more
    // is refused and the old file stays.
    if (!bytes || bytes->size() > maxBytes) return false;
    if (!files_.createFolderDurably(file_.parent_path())) return false;
    return persist_(*bytes, file_);
}

}  // namespace nolt
