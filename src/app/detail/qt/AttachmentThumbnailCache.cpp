/*
 * Turns an image file into a small PNG and remembers it by path. load() runs on the caller's side
 * and hands loadNow() to the serial queue, where the map of entries and the list of recent use are
 * touched without a lock. Both containers hold the same paths, so code that adds to or removes
 * from one must do the same to the other.
 */
#include "app/detail/qt/AttachmentThumbnailCache.h"

#include "core/async/Awaitables.h"
#include "core/base/BundleIdentifier.h"
#include "core/storage/MeetingAttachmentFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QString>

namespace nolt {

AttachmentThumbnailCache::AttachmentThumbnailCache(FileSystem& files)
    : files_(files), queue_(BundleIdentifier::followedBy(".thumbnails")) {}

Task<std::optional<QByteArray>> AttachmentThumbnailCache::load(std::filesystem::path file) {
    const bool stopped = co_await cancelled();
    if (stopped) co_return std::nullopt;
    std::stop_token stop = co_await stopToken();
    // A named job: g++ 12 destroys a capturing temporary inside a co_await expression twice.
    auto job = [this, file = std::move(file), stop = std::move(stop)] { return loadNow(file, stop); };
    std::optional<QByteArray> thumbnail = co_await runOn(queue_, std::move(job));
    co_return thumbnail;
}

std::optional<QByteArray> AttachmentThumbnailCache::loadNow(const std::filesystem::path& file,
                                                            const std::stop_token& stop) {
    // lstat: a link is refused even when it points to an image.
    const auto status = files_.linkStatus(file);
    if (!status || !status->isRegular() || status->size == 0 ||
        status->size > static_cast<std::uint64_t>(MeetingAttachmentFile::maximumBytes))
        return std::nullopt;
    const std::optional<double> modified = status->modified;
    // Two absent modification times compare equal, so for such a file the size alone decides
    // whether the entry is fresh.
    if (const auto found = entries_.find(file);
        found != entries_.end() && found->second.bytes == status->size && found->second.modified == modified) {
        touch(file);
        return found->second.thumbnail;
    }

    QImageReader reader(QString::fromStdString(file.string()));
    reader.setAutoTransform(true);
    // Decoded straight to the small size where the format allows, never at full size first.
    const QSize stored = reader.size();
    if (stored.isValid() && (stored.width() > maximumSide || stored.height() > maximumSide)) {
        // The box is square, so a later quarter turn still fits: 4000 by 3000 becomes 96 by 72, or
        // 72 by 96 once turned.
        QSize scaled = stored.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio);
        // Integer scaling can reach zero: 10000 by 20 gives 96 by 0, raised here to 96 by 1.
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) return std::nullopt;
    // Catches formats that do not tell their size before decoding.
    if (image.width() > maximumSide || image.height() > maximumSide) {
        image = image.scaled(maximumSide, maximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (stop.stop_requested()) return std::nullopt;

    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return std::nullopt;
    // Stores the size and time read before decoding, so a file that changes either meanwhile fails
    // the comparison at the next load and is made again.
    entries_.insert_or_assign(file, Entry{status->size, modified, png});
    // Goes before the trimming, which takes from the front, so the new entry is not the one
    // dropped.
    touch(file);
    while (recent_.size() > maximumEntries) {
        entries_.erase(recent_.front());
        recent_.pop_front();
    }
    return png;
}

void AttachmentThumbnailCache::touch(const std::filesystem::path& file) {
    recent_.remove(file);
    recent_.push_back(file);
}

}  // namespace nolt
