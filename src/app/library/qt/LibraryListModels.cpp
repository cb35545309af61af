#include "app/library/qt/LibraryListModels.h"

#include <QString>

namespace nolt {

namespace {
QString q(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

std::string filterKey(const SidebarFolderFilter& filter) {
    switch (filter.kind) {
        case SidebarFolderFilter::Kind::all: return "all";
        case SidebarFolderFilter::Kind::unfiled: return "unfiled";
        case SidebarFolderFilter::Kind::fromDevices: return "fromDevices";
        case SidebarFolderFilter::Kind::folder: return filter.folderID ? filter.folderID->text() : "all";
    }
    return "all";
}

QHash<int, QByteArray> LibraryRowListModel::roleNames() const {
    return {{meetingIDRole, "meetingID"}, {isResultRole, "isResult"}, {titleRole, "title"},   {dateRole, "date"},
            {phaseRole, "phase"},         {toneRole, "tone"},         {tagsRole, "tags"},     {sourceRole, "source"},
            {excerptRole, "excerpt"}};
}

QVariant LibraryRowListModel::value(const LibraryRow& row, int role) const {
    switch (role) {
        case meetingIDRole: return q(row.id.text());
        case isResultRole: return row.kind == LibraryRow::Kind::result;
        case Qt::DisplayRole:
        case titleRole: return q(row.title);
        case dateRole: return q(row.date);
        case phaseRole: return q(row.phase);
        case toneRole:
            return row.tone == LibraryRow::Tone::attention   ? QStringLiteral("attention")
                   : row.tone == LibraryRow::Tone::recording ? QStringLiteral("recording")
                                                             : QStringLiteral("secondary");
        case tagsRole: return q(row.tags);
        case sourceRole: return q(row.source);
        case excerptRole: return q(row.excerpt);
        default: return {};
    }
}

QHash<int, QByteArray> FolderRowListModel::roleNames() const {
    return {{filterRole, "filter"},   {titleRole, "title"},           {iconRole, "symbol"},
            {countRole, "count"},     {selectedRole, "selected"},     {dropTargetRole, "dropTarget"},
            {helpRole, "help"},       {accessibleNameRole, "accessibleName"}};
}

QVariant FolderRowListModel::value(const FolderRowItem& row, int role) const {
    switch (role) {
        case filterRole: return q(filterKey(row.filter));
        case Qt::DisplayRole:
        case titleRole: return q(row.title);
        case iconRole: return q(row.icon);
        case countRole: return static_cast<qlonglong>(row.count);
        case selectedRole: return row.selected;
        case dropTargetRole: return row.dropTarget;
        case helpRole: return q(row.help);
        case accessibleNameRole: return q(row.accessibleName);
        default: return {};
    }
}

QHash<int, QByteArray> HomeRowListModel::roleNames() const {
    return {{meetingIDRole, "meetingID"}, {titleRole, "title"}, {detailRole, "detail"},
            {needsAttentionRole, "needsAttention"}};
}

QVariant HomeRowListModel::value(const HomeRow& row, int role) const {
    switch (role) {
        case meetingIDRole: return q(row.id.text());
        case Qt::DisplayRole:
        case titleRole: return q(row.title);
        case detailRole: return q(row.detail);
        case needsAttentionRole: return row.needsAttention;
        default: return {};
    }
}

QHash<int, QByteArray> MenuItemListModel::roleNames() const {
    return {{itemIDRole, "itemID"}, {titleRole, "title"}, {enabledRole, "enabled"}, {checkedRole, "checked"},
            {dividerBeforeRole, "dividerBefore"}};
}

QVariant MenuItemListModel::value(const MenuItemRow& row, int role) const {
    switch (role) {
        case itemIDRole: return q(row.id);
        case Qt::DisplayRole:
        case titleRole: return q(row.title);
        case enabledRole: return row.enabled;
        case checkedRole: return row.checked;
        case dividerBeforeRole: return row.dividerBefore;
        default: return {};
    }
}

}  // namespace nolt
