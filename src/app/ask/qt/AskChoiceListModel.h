// A short list of choices the ask window and the saved actions editor offer: templates,
// speakers, saved questions, saved actions. Each row has an id, a title, whether it is checked
// and a help text; `section` groups the editor's starters apart from the person's actions.
//
// Threads: the main thread.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <string>

#include "app/base/qt/KeyedListModel.h"

namespace nolt {

struct AskChoiceRow {
    std::string id;
    std::string title;
    bool checked = false;
    std::string help;
    std::string section;
    bool operator==(const AskChoiceRow&) const = default;
};

class AskChoiceListModel : public KeyedListModel<AskChoiceRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.ask.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { idRole = Qt::UserRole + 1, titleRole, checkedRole, helpRole, sectionRole };
    explicit AskChoiceListModel(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    QVariant value(const AskChoiceRow& row, int role) const override;
};

}  // namespace nolt
