// The library's meetings as a QML list: one row per meeting of the store's list, in its order,
// keyed by the meeting's identifier, so views keep their scroll position and selection while
// meetings are added, edited, removed or re-sorted. A row holds only what list rows show.
//
// Threads: the main thread.
#pragma once

#include "app/base/qt/KeyedListModel.h"
#include "core/model/MeetingList.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct MeetingRow {
    UUID id;
    std::string title;
    Timestamp createdAt;
    Meeting::State state = Meeting::State::draft;
    std::vector<std::string> tags;
    std::optional<UUID> folderID;

    static MeetingRow of(const Meeting& meeting);
    bool operator==(const MeetingRow&) const = default;
};

class MeetingListModel : public KeyedListModel<MeetingRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.store.meetings.")

public:
    enum Role { meetingIDRole = Qt::UserRole + 1, titleRole, createdAtRole, stateRole, tagsRole, folderIDRole };

    using KeyedListModel::KeyedListModel;

    // Shows the meetings of `list`, in its order.
    void show(const MeetingList& list);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const MeetingRow& row, int role) const override;
};

}  // namespace nolt
