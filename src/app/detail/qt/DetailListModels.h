// The lists of a meeting's detail pane as QML models, each keyed by its rows' identifiers so
// that views keep their scroll position, their delegates and a material's loaded thumbnail
// while the meeting changes: the transcript passages, the saved recordings, the materials and
// the pinned moments. Rows are the plain rules' values; only value() converts them. The passage
// model holds the presenter's shared list and points at its rows: a meeting of hundreds of
// thousands of passages is not held twice.
//
// Threads: the main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app/base/qt/KeyedListModel.h"
#include "app/detail/MaterialRow.h"
#include "app/detail/PassageList.h"
#include "app/detail/PinnedMoments.h"
#include "app/detail/TranscriptPane.h"

namespace nolt {

// A row of the shown passage list; rows are alike when their passages' rows are.
struct SharedPassageRow {
    const PassageRow* row = nullptr;
    bool operator==(const SharedPassageRow& other) const { return row == other.row || *row == *other.row; }
};

struct SharedPassageRowKey {
    const UUID& operator()(const SharedPassageRow& shared) const { return shared.row->id; }
};

class PassageListModel : public KeyedListModel<SharedPassageRow, SharedPassageRowKey> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingDetail.passages.")

public:
    enum Role {
        passageIDRole = Qt::UserRole + 1,
        pausesRole,
        tagRole,
        timeRole,
        textRole,
        availableRole,
        uncertainRole,
        playingRole,
        highlightedRole,
        pinnedRole,
        playHelpRole,
        suggestionRole,
        useSpellingEnabledRole,
        repairEnabledRole,
        pinTitleRole,
        showsConfirmRole,
        confirmEnabledRole,
    };

    using KeyedListModel::KeyedListModel;
    // Shows the rows of `list` (none when null), keeping it while they show.
    void assign(std::shared_ptr<const PassageList> list);
    QHash<int, QByteArray> roleNames() const override;
    // The row of the passage `passageID`; -1 when it is not listed.
    Q_INVOKABLE int rowOf(const QString& passageID) const;

protected:
    QVariant value(const SharedPassageRow& shared, int role) const override;

private:
    std::shared_ptr<const PassageList> shown_;
};

struct SavedRecordingKey {
    const UUID& operator()(const TranscriptPane::Recording& row) const { return row.firstArtifactID; }
};

class SavedRecordingListModel : public KeyedListModel<TranscriptPane::Recording, SavedRecordingKey> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingDetail.recordings.")

public:
    enum Role {
        artifactIDRole = Qt::UserRole + 1,
        symbolRole,
        titleRole,
        partsRole,
        fullyAvailableRole,
        durationRole,
        playingRole,
        warningsRole,
    };

    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const TranscriptPane::Recording& row, int role) const override;
};

class MaterialListModel : public KeyedListModel<MaterialRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingDetail.materials.")

public:
    enum Role {
        materialIDRole = Qt::UserRole + 1,
        nameRole,
        fileExistsRole,
        thumbnailRole,
        sizeRole,
        detailsEnabledRole,
        indexingRole,
        indexingHelpRole,
        indexEnabledRole,
        removeEnabledRole,
        hasCaptionRole,
        captionRole,
        photoMomentRole,
        listenRole,
        listenEnabledRole,
    };

    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const MaterialRow& row, int role) const override;
};

class PinnedMomentListModel : public KeyedListModel<PinnedMoments::Chip> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingDetail.pinned.")

public:
    enum Role { momentIDRole = Qt::UserRole + 1, isMarkerRole, symbolRole, textRole, helpRole, playableRole };

    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const PinnedMoments::Chip& row, int role) const override;
};

}  // namespace nolt
