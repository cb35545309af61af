// The QML face of the materials' thumbnails (App.thumbnails): a view asks for the thumbnail of a
// material file with request() when it is shown or its file changes, and reads it with
// thumbnail() as an image source (a PNG data URL), empty while none is known; `revision` grows
// whenever one arrives, so that bindings read again. The thumbnails come from the app's one
// thumbnail cache; the last ones are kept here for the views, 128 at most.
//
// Threads: the main thread (the loop's). The cache and the loop must outlive the facade;
// destroying it stops the loads it started.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <map>

#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"

namespace nolt {

class AttachmentThumbnailCache;

class AttachmentThumbnailFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.thumbnails.")
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr std::size_t keptThumbnails = 128;

    AttachmentThumbnailFacade(AttachmentThumbnailCache& cache, MainLoop& loop, QObject* parent = nullptr);
    ~AttachmentThumbnailFacade() override;

    int revision() const { return revision_; }
    // `file`: a local file URL or path.
    Q_INVOKABLE void request(const QString& file);
    // The thumbnail as a data URL; empty when none is known (yet).
    Q_INVOKABLE QString thumbnail(const QString& file) const;

signals:
    void revisionChanged();

private:
    Task<void> load(QString key);
    void keep(const QString& key, QString image);

    AttachmentThumbnailCache& cache_;
    std::map<QString, QString> images_;
    std::deque<QString> order_;
    int revision_ = 0;
    TaskScope tasks_;
};

}  // namespace nolt
