// The rows of the live transcript panel as a keyed list: each row keeps its identity while its
// volatile text grows, so the view keeps its place. Main thread.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "app/base/qt/KeyedListModel.h"
#include "app/live/LiveTranscriptPanel.h"

namespace nolt {

struct LivePanelRowId {
    const std::string& operator()(const LivePanelRow& row) const { return row.row.id; }
};

class LiveRowListModel : public KeyedListModel<LivePanelRow, LivePanelRowId> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingDetail.live.rows.")

public:
    enum Role {
        rowIDRole = Qt::UserRole + 1,
        isNoticeRole,
        isFinalRole,
        fromMicrophoneRole,
        speakerRole,
        timeRole,
        textRole,
        pinnedRole,
        pinNameRole,
        accessibleLabelRole
    };

    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const LivePanelRow& row, int role) const override;
};

}  // namespace nolt
