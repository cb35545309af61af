/*
 * Bridges QML's synchronous reads to the asynchronous cache. request() starts a load, keep()
 * stores its data URL and raises the revision, and thumbnail() looks up what has arrived. Requests
 * and reads both go through localPath(), so a URL and a plain path to one file share a key.
 */
#include "AttachmentThumbnailFacade.h"

#include <QUrl>

#include <algorithm>

#include "AttachmentThumbnailCache.h"
#include "core/async/Awaitables.h"

namespace nolt {

namespace {

// The file a URL or a path names.
QString localPath(const QString& file) {
    const QUrl url(file);
    return url.isLocalFile() ? url.toLocalFile() : file;
}

}  // namespace

AttachmentThumbnailFacade::AttachmentThumbnailFacade(AttachmentThumbnailCache& cache, MainLoop& loop, QObject* parent)
    : QObject(parent), cache_(cache), tasks_(loop) {}

AttachmentThumbnailFacade::~AttachmentThumbnailFacade() = default;

void AttachmentThumbnailFacade::request(const QString& file) {
    const QString key = localPath(file);
    if (key.isEmpty()) return;
    // Starts a load even for a known image, which is how a changed file gets noticed.
    tasks_.spawn(load(key));
}

QString AttachmentThumbnailFacade::thumbnail(const QString& file) const {
    const auto found = images_.find(localPath(file));
    return found == images_.end() ? QString() : found->second;
}

// The key is taken by value because the coroutine outlives the request() call that made it.
Task<void> AttachmentThumbnailFacade::load(QString key) {
    const std::optional<QByteArray> bytes = co_await cache_.load(std::filesystem::path(key.toStdString()));
    const bool stopped = co_await cancelled();
    if (stopped) co_return;
    // A failed load stores an empty string, replacing an older image.
    keep(key, bytes ? QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes->toBase64()) : QString());
}

void AttachmentThumbnailFacade::keep(const QString& key, QString image) {
    const auto found = images_.find(key);
    // An unchanged image leaves the revision alone, so bindings are not run again.
    if (found != images_.end() && found->second == image) return;
    if (found == images_.end()) {
        order_.push_back(key);
        // Drops the key that arrived first, not the one least recently used; the 129th key pushes
        // out the first.
        if (order_.size() > keptThumbnails) {
            images_.erase(order_.front());
            order_.pop_front();
        }
    }
    images_[key] = std::move(image);
    ++revision_;
    emit revisionChanged();
}

}  // namespace nolt
