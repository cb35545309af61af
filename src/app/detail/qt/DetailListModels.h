// The lists of a meeting's detail pane as QML models, each keyed by its rows' identifiers so
// that views keep their scroll position, their delegates and a material's loaded thumbnail
// while the meeting changes: the transcript passages, the saved recordings, the materials and
// the pinned moments. Rows are the plain rules' values; only value() converts them. The passage
// model holds the presenter's shared list and points at its passages, making a passage's row
// only when a view reads it: a meeting of hundreds of thousands of passages is not held twice,
// and rows are made for those on screen.
//
// Threads: the main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "app/base/qt/KeyedListModel.h"
#include "app/detail/MaterialRow.h"
#include "app/detail/PassageList.h"
#include "app/detail/PinnedMoments.h"
#include "app/detail/TranscriptPane.h"

namespace nolt {

// A passage of the shown passage list, by its place; passages are alike when their rows show alike.
struct ListedPassage {
    const PassageList* list = nullptr;
    std::size_t index = 0;
    bool operator==(const ListedPassage& other) const { return list->sameRow(index, *other.list, other.index); }
};

struct ListedPassageKey {
    const UUID& operator()(const ListedPassage& listed) const { return listed.list->hit(listed.index).id(); }
};

class PassageListModel : public KeyedListModel<ListedPassage, ListedPassageKey> {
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
    // The listed passage `passageID`'s row, valid while the list shown; none when it is not listed.
    std::optional<PassageRow> passage(const QString& passageID) const;

protected:
    QVariant value(const ListedPassage& listed, int role) const override;

private:
    // The row of `listed`, made once for the roles a view reads of it in a row.
    const PassageRow& made(const ListedPassage& listed) const;

    std::shared_ptr<const PassageList> shown_;
    mutable std::optional<ListedPassage> madeFor_;
    mutable PassageRow made_;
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
