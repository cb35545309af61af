// The library's rows as QML lists, each keyed by its stable identity so views keep their scroll
// position and selection while rows change: the library list (meetings or search results), the
// folders section, the home screen's meeting rows, and the items of a menu (the library tools,
// the folder menus, the tag filter). Rows are the plain presenters' values; only value()
// converts them.
//
// Threads: the main thread.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <string>

#include "app/base/qt/KeyedListModel.h"
#include "app/library/FoldersSection.h"
#include "app/library/HomeScreen.h"
#include "app/library/LibraryList.h"

namespace nolt {

// An item of a menu shown by the library's views.
struct MenuItemRow {
    // What choosing it names: an action, a folder's identifier, a tag.
    std::string id;
    std::string title;
    bool enabled = true;
    bool checked = false;
    bool dividerBefore = false;
    bool operator==(const MenuItemRow&) const = default;
};

// The text by which a folder filter is named in QML: "all", "unfiled", "fromDevices" or the
// folder's identifier.
std::string filterKey(const SidebarFolderFilter& filter);

struct FolderRowKey {
    std::string operator()(const FolderRowItem& row) const { return filterKey(row.filter); }
};

class LibraryRowListModel : public KeyedListModel<LibraryRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.library.rows.")

public:
    enum Role { meetingIDRole = Qt::UserRole + 1, isResultRole, titleRole, dateRole, phaseRole, toneRole, tagsRole,
                sourceRole, excerptRole };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const LibraryRow& row, int role) const override;
};

class FolderRowListModel : public KeyedListModel<FolderRowItem, FolderRowKey> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.library.folders.")

public:
    enum Role { filterRole = Qt::UserRole + 1, titleRole, iconRole, countRole, selectedRole, dropTargetRole,
                helpRole, accessibleNameRole };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const FolderRowItem& row, int role) const override;
};

class HomeRowListModel : public KeyedListModel<HomeRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.home.")

public:
    enum Role { meetingIDRole = Qt::UserRole + 1, titleRole, detailRole, needsAttentionRole };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const HomeRow& row, int role) const override;
};

class MenuItemListModel : public KeyedListModel<MenuItemRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.library.")

public:
    enum Role { itemIDRole = Qt::UserRole + 1, titleRole, enabledRole, checkedRole, dividerBeforeRole };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const MenuItemRow& row, int role) const override;
};

}  // namespace nolt
