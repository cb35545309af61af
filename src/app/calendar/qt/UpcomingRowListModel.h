// The rows of today's meetings on the home screen, keyed by the event's identity.
//
// Threads: the main thread.
#pragma once

#include <QtQml/qqmlregistration.h>

#include "app/base/qt/KeyedListModel.h"
#include "app/calendar/UpcomingMeetings.h"

namespace nolt {

class UpcomingRowListModel : public KeyedListModel<UpcomingRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.home.upcoming.")

public:
    enum Role {
        eventKeyRole = Qt::UserRole + 1,
        titleRole,
        spanRole,
        startedRole,
        joinNameRole,
        recordingRole,
        startEnabledRole,
        startHelpRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const UpcomingRow& row, int role) const override;
};

}  // namespace nolt
