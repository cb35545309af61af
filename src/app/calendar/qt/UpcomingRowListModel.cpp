/*
 * Maps the fields of an upcoming row to the role names QML delegates use. A new role needs an
 * entry in the enum, in roleNames() and in value().
 */
#include "app/calendar/qt/UpcomingRowListModel.h"

#include <QString>

namespace nolt {

QHash<int, QByteArray> UpcomingRowListModel::roleNames() const {
    return {{eventKeyRole, "eventKey"},         {titleRole, "title"},        {spanRole, "span"},
            {startedRole, "started"},           {joinNameRole, "joinName"},  {recordingRole, "recording"},
            {startEnabledRole, "startEnabled"}, {startHelpRole, "startHelp"}};
}

QVariant UpcomingRowListModel::value(const UpcomingRow& row, int role) const {
    switch (role) {
        case eventKeyRole: return QString::fromStdString(row.id);
        // Qt's standard display role gives the title too, for views that ask for no custom role.
        case Qt::DisplayRole:
        case titleRole: return QString::fromStdString(row.title);
        case spanRole: return QString::fromStdString(row.span);
        case startedRole: return row.started;
        // An empty name stands for a row without one.
        case joinNameRole: return QString::fromStdString(row.joinName.value_or(""));
        case recordingRole: return row.recording;
        case startEnabledRole: return row.startEnabled;
        case startHelpRole: return QString::fromStdString(row.startHelp);
        default: return {};
    }
}

}  // namespace nolt
