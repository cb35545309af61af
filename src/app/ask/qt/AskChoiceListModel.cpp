/*
 * Gives QML named access to the fields of a choice row, and a count that stays current as the base
 * class changes its rows.
 */
#include "app/ask/qt/AskChoiceListModel.h"

namespace nolt {

AskChoiceListModel::AskChoiceListModel(QObject* parent) : KeyedListModel(parent) {
    // QML bindings on count are re-read only when countChanged fires, so both kinds of row change
    // must forward to it.
    connect(this, &QAbstractItemModel::rowsInserted, this, &AskChoiceListModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &AskChoiceListModel::countChanged);
}

QHash<int, QByteArray> AskChoiceListModel::roleNames() const {
    return {{idRole, "choiceID"},
            {titleRole, "choiceTitle"},
            {checkedRole, "choiceChecked"},
            {helpRole, "choiceHelp"},
            {sectionRole, "choiceSection"}};
}

QVariant AskChoiceListModel::value(const AskChoiceRow& row, int role) const {
    switch (role) {
        case idRole: return QString::fromStdString(row.id);
        case titleRole: return QString::fromStdString(row.title);
        case checkedRole: return row.checked;
        case helpRole: return QString::fromStdString(row.help);
        case sectionRole: return QString::fromStdString(row.section);
        // An unknown role yields an invalid QVariant.
        default: return {};
    }
}

}  // namespace nolt
