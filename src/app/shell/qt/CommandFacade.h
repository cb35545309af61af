// The QML face of one menu command: its title, shortcut and enabling as the command rules say
// (the desktop's own keys for a command that has standard ones here, such as Quit),
// whether the app offers it yet (a command whose feature is not in this build is left out of
// the menus), whether a separator shows above it, and trigger(). Made and updated by
// CommandsFacade. Main thread.
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace nolt {

class CommandFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.commands.")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The keys, as a key sequence's portable text; and as the menu shows them.
    Q_PROPERTY(QString shortcut READ shortcut CONSTANT)
    Q_PROPERTY(QString shortcutText READ shortcutText CONSTANT)
    // The QKeySequence::StandardKey the keys come from, or 0 (UnknownKey) for the command's own.
    Q_PROPERTY(int standardKey READ standardKey CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)
    Q_PROPERTY(bool available READ available CONSTANT)
    // Its group and the commands above it in its menu each hold one the build offers.
    Q_PROPERTY(bool separatorShown READ separatorShown CONSTANT)

public:
    // `standardKey`'s keys on this desktop replace `shortcut` when it has any.
    CommandFacade(QString name, QKeySequence::StandardKey standardKey, QString shortcut, std::function<void()> action,
                  QObject* parent = nullptr);

    QString name() const { return name_; }
    QString title() const { return title_; }
    QString shortcut() const { return shortcut_; }
    QString shortcutText() const;
    int standardKey() const { return standardKey_; }
    bool enabled() const { return enabled_ && available(); }
    bool available() const { return static_cast<bool>(action_); }
    bool separatorShown() const { return separatorShown_; }
    // Set once by CommandsFacade when every command is made, before a view reads it.
    void setSeparatorShown(bool shown) { separatorShown_ = shown; }

    // Runs the command when it is available and enabled.
    Q_INVOKABLE void trigger();

    void update(QString title, bool enabled);

signals:
    void changed();

private:
    QString name_;
    QKeySequence::StandardKey standardKey_ = QKeySequence::UnknownKey;
    QString shortcut_;
    std::function<void()> action_;
    QString title_;
    bool enabled_ = false;
    bool separatorShown_ = false;
};

}  // namespace nolt
