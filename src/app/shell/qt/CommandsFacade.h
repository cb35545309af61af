// The QML face of the menu bar's commands: one CommandFacade per command, whose titles and
// enabling follow the app model, the meeting store and the updater as they change. Each source
// may be absent (the app shows fewer commands while a feature is not built): its inputs then
// read as nothing running, nothing selected, nothing loaded, updates off. Main thread; the
// sources must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/base/Subscriptions.h"
#include "app/shell/AppCommand.h"
#include "app/shell/qt/CommandFacade.h"
#include "core/base/UUID.h"

namespace nolt {

class AppModel;
class AppUpdater;
class SavedAudioPlayback;
class MeetingStore;
class OnboardingController;

class CommandsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.commands.")
    // The names of the offered commands that have keys, in menu order: what each window of the
    // app answers to from the keyboard.
    Q_PROPERTY(QStringList keyed READ keyed CONSTANT)
    // The names of the meeting file export commands, one per export format in the formats' order:
    // the entries the Export menu makes between its Markdown and package groups.
    Q_PROPERTY(QStringList fileExports READ fileExports CONSTANT)

public:
    struct Sources {
        AppModel* model = nullptr;
        const MeetingStore* store = nullptr;
        AppUpdater* updater = nullptr;
        // Knows the meetings the first run installed as demos; none: there are none.
        const OnboardingController* onboarding = nullptr;
        const SavedAudioPlayback* playback = nullptr;
    };
    // What each command does; the menus offer only the commands given one (and leave out a menu,
    // or a separator, that would stand alone).
    using Actions = std::map<AppCommand, std::function<void()>>;

    CommandsFacade(Sources sources, Actions actions, QObject* parent = nullptr);
    ~CommandsFacade() override;

    // The command named `name` ("newMeeting", ...); null for an unknown name.
    Q_INVOKABLE nolt::CommandFacade* command(const QString& name) const;
    QStringList keyed() const;
    QStringList fileExports() const;
    // A tool tip naming the shortcut of the command named `name`: `text (Ctrl+N)` then `rest`
    // (see AppCommands::withShortcut); `text` then `rest` for an unknown name.
    Q_INVOKABLE QString withShortcut(const QString& name, const QString& text, const QString& rest = QString()) const;
    // "File", "Edit", ... for "file", "edit", "recording", "playback", "help".
    Q_INVOKABLE QString menuTitle(const QString& menu) const;
    // Whether the menu holds any command this build offers (an empty menu is left out).
    Q_INVOKABLE bool menuShown(const QString& menu) const;

    CommandInputs inputs() const;

private:
    void refresh();
    bool offered(AppCommand command) const;
    // Whether the separator before `command` shows: its group and the commands above it in its
    // menu each hold one the build offers.
    bool separatorShown(AppCommand command) const;
    static std::optional<AppCommands::Menu> menuNamed(const QString& menu);
    static std::optional<AppCommand> commandNamed(const QString& name);

    Sources sources_;
    std::map<AppCommand, std::unique_ptr<CommandFacade>> commands_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
