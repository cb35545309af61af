/*
 * Builds receipts and turns them to and from JSON. Encoding goes through one JSONWriter; decoding
 * parses the bytes, lets one RecordReader fill the fields and settles success or failure at the
 * end. Neither direction judges the values: the watch's sender checks the schema version and the
 * digest when it acknowledges a receipt.
 */
#include "handoff/WatchTransferReceipt.h"

#include "core/json/JSONDocument.h"
#include "handoff/HandoffJSONMembers.h"
#include "core/json/JSONWriter.h"
#include "handoff/TransferDisk.h"

namespace nolt {

WatchTransferReceipt WatchTransferReceipt::make(WatchTransferFile file,
                                                std::optional<std::string> completedManifestSHA256) {
    return WatchTransferReceipt{1, std::move(file), std::move(completedManifestSHA256)};
}

std::expected<std::string, HandoffError> WatchTransferReceipt::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    if (completedManifestSHA256) {
        writer.key("completedManifestSHA256");
        writer.string(*completedManifestSHA256);
    }
    writer.key("file");
    file.write(writer);
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.endObject();
    return HandoffJSON::finished(std::move(writer));
}

std::expected<WatchTransferReceipt, HandoffError> WatchTransferReceipt::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    RecordReader reader(document->root());
    WatchTransferReceipt receipt;
    // The reader holds a failed read, so the calls run on without checks in between and finished()
    // turns the outcome into a receipt or an error.
    reader.required("schemaVersion", receipt.schemaVersion);
    if (std::optional<WatchTransferFile> file = reader.nested<WatchTransferFile>("file", WatchTransferFile::read)) {
        receipt.file = std::move(*file);
    }
    reader.optional("completedManifestSHA256", receipt.completedManifestSHA256);
    return HandoffJSON::finished(std::move(reader), std::move(receipt));
}

}  // namespace nolt
