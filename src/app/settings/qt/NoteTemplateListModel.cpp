/*
 * Gives the roles of a NoteTemplateRow the names QML delegates bind to, and turns each role's
 * field into a QVariant, with the row's texts read as UTF-8.
 */
#include "app/settings/qt/NoteTemplateListModel.h"

namespace nolt {

QHash<int, QByteArray> NoteTemplateListModel::roleNames() const {
    return {{idRole, "templateID"},   {headerRole, "sectionHeader"},   {titleRole, "templateName"},
            {outlineRole, "outline"}, {guidanceRole, "guidance"},      {guidanceHintRole, "guidanceHint"},
            {counterRole, "counter"}, {counterOverRole, "counterOver"}};
}

QVariant NoteTemplateListModel::value(const NoteTemplateRow& row, int role) const {
    switch (role) {
        case idRole: return QString::fromStdString(row.id.text());
        case headerRole: return QString::fromStdString(row.header);
        case titleRole: return QString::fromStdString(row.title);
        case outlineRole: return QString::fromStdString(row.outline);
        case guidanceRole: return QString::fromStdString(row.guidance);
        case guidanceHintRole: return QString::fromStdString(row.guidanceHint);
        case counterRole: return QString::fromStdString(row.counter);
        case counterOverRole: return row.counterOver;
        // An unknown role gives an invalid QVariant, so a role added to the enum needs a case here
        // as well as a name in roleNames().
        default: return {};
    }
}

}  // namespace nolt
