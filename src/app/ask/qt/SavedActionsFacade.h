// The saved actions editor's face (App.ask.editor): the starters and the person's actions,
// the form of the action being edited, the store's message, and the buttons' enabling.
//
// Threads: the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/ask/SavedActionsEditor.h"
#include "app/ask/qt/AskChoiceListModel.h"
#include "app/base/Subscriptions.h"

namespace nolt {

// Holds no copy of the form: the edited action lives in the editor, and this class owns just the
// list rows and its subscriptions. Properties that can change share one signal, while rows and
// templates are constant pointers whose contents are replaced.
class SavedActionsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.ask.editor.")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    Q_PROPERTY(nolt::AskChoiceListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QString selectedID READ selectedID NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString instructions READ instructions WRITE setInstructions NOTIFY changed)
    Q_PROPERTY(QString counter READ counter NOTIFY changed)
    // "recentMeetings" or "search".
    Q_PROPERTY(QString context READ context WRITE setContext NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed)
    Q_PROPERTY(int days READ days WRITE setDays NOTIFY changed)
    Q_PROPERTY(QString templatesTitle READ templatesTitle NOTIFY changed)
    Q_PROPERTY(nolt::AskChoiceListModel* templates READ templates CONSTANT)
    Q_PROPERTY(QString speaker READ speaker WRITE setSpeaker NOTIFY changed)
    Q_PROPERTY(bool confirmedOnly READ confirmedOnly WRITE setConfirmedOnly NOTIFY changed)
    Q_PROPERTY(QString note READ note CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)

public:
    // The editor is kept by reference and must outlive this object.
    explicit SavedActionsFacade(SavedActionsEditor& editor, QObject* parent = nullptr);

    bool open() const { return editor_.open.get(); }
    AskChoiceListModel* rows() { return &rows_; }
    QString selectedID() const;
    QString name() const;
    void setName(const QString& text);
    QString instructions() const;
    void setInstructions(const QString& text);
    QString counter() const;
    QString context() const;
    void setContext(const QString& context);
    QString searchText() const;
    void setSearchText(const QString& text);
    int days() const { return editor_.editing.get().days; }
    void setDays(int days);
    QString templatesTitle() const;
    AskChoiceListModel* templates() { return &templates_; }
    QString speaker() const;
    void setSpeaker(const QString& text);
    bool confirmedOnly() const { return editor_.editing.get().filters.confirmedOnly; }
    void setConfirmedOnly(bool on);
    QString note() const;
    QString error() const;
    // The flag is tested first, so the editor is not asked before its store is being observed;
    // until the first opening the three button states are false.
    bool canSave() const { return storeObserved_ && editor_.canSave(); }
    bool canDelete() const { return storeObserved_ && editor_.canDelete(); }
    bool canEdit() const { return storeObserved_ && editor_.store().canEdit(); }

    Q_INVOKABLE void select(const QString& id);
    Q_INVOKABLE void toggleTemplate(const QString& rawValue);
    Q_INVOKABLE void clearTemplates();
    // These four only forward to the editor; what they change reaches QML through the values
    // observed in the constructor, not through a signal emitted here.
    Q_INVOKABLE void save() { editor_.save(); }
    Q_INVOKABLE void remove() { editor_.remove(); }
    Q_INVOKABLE void newAction() { editor_.newAction(); }
    Q_INVOKABLE void close() { editor_.close(); }

signals:
    // Sent at the end of every refresh(). It does not say what changed, so each binding on a
    // property that names it is evaluated again.
    void changed();

private:
    void refresh();
    // The one way the form's setters write. The edit runs before this returns, so lambdas may
    // capture the setter's arguments by reference.
    template <class Edit>
    void change(Edit edit) {
        // A copy, so the published value is not altered in place and the editor receives the whole
        // new action through edit(). Setting the name, for example, hands over the same
        // instructions, days and filters with it.
        SavedAction changed = editor_.editing.get();
        edit(changed);
        editor_.edit(std::move(changed));
    }

    SavedActionsEditor& editor_;
    AskChoiceListModel rows_;
    AskChoiceListModel templates_;
    // Turns true on the first opening and stays true after the editor closes, so it means that the
    // store may be read, not that the window is open.
    bool storeObserved_ = false;
    // Declared last and so destroyed first, while the list models and the flag that its callbacks
    // use still exist.
    Subscriptions subscriptions_;
};

}  // namespace nolt
