// The menu commands' QML face: which separators show for the commands a composition offers,
// and which keys each command takes.
#include <QKeySequence>
#include <QTest>

#include <set>
#include <vector>

#include "app/shell/qt/CommandFacade.h"
#include "app/shell/qt/CommandsFacade.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Builds a CommandsFacade from a map of actions, looks up each command's face by its name and
// compares what the face reports with a table. The first test varies which commands have an
// action; the second gives none, since a face and its keys are there without one. Qt Test runs the
// private slots, and the moc file is included at the end because this Q_OBJECT class is defined in
// a .cpp file.
class CommandsFacadeTests : public QObject {
    Q_OBJECT

private slots:
    void aSeparatorShowsOnlyBetweenTwoOfferedGroups() {
        struct Row {
            const char* name;
            std::set<AppCommand> offered;
            // The commands whose separator shows.
            std::set<QString> separators;
        };
        // A separator belongs to the command below it. With help not offered, checkForUpdates tops
        // its menu and loses its separator, while sendFeedback keeps one; with all three offered,
        // both show theirs.
        const std::vector<Row> rows{
            {"nothing offered", {}, {}},
            {"quit alone", {AppCommand::quit}, {}},
            {"a group above quit", {AppCommand::newMeeting, AppCommand::quit}, {QStringLiteral("quit")}},
            {"quit's group not offered", {AppCommand::newMeeting}, {}},
            {"the help menu without its first group",
             {AppCommand::checkForUpdates, AppCommand::sendFeedback},
             {QStringLiteral("sendFeedback")}},
            {"every group of the help menu",
             {AppCommand::help, AppCommand::checkForUpdates, AppCommand::sendFeedback},
             {QStringLiteral("checkForUpdates"), QStringLiteral("sendFeedback")}},
            {"a group of another menu above", {AppCommand::newMeeting, AppCommand::settings}, {}},
        };
        for (const Row& row : rows) {
            CommandsFacade::Actions actions;
            // An entry in the map is what offers a command; the empty action is never run here.
            for (AppCommand command : row.offered) actions[command] = [] {};
            const CommandsFacade commands({}, std::move(actions));
            std::set<QString> shown;
            // Goes through every command, not just the offered ones, so a separator shown by a
            // command that is not offered fails too.
            for (AppCommand command : AppCommands::all) {
                const std::string_view name = AppCommands::name(command);
                // A string_view need not end in a null character, so its length is passed along.
                const CommandFacade* face =
                    commands.command(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
                QVERIFY2(face, row.name);
                if (face->separatorShown()) shown.insert(face->name());
            }
            QVERIFY2(shown == row.separators, row.name);
        }
    }

    // New, Quit, Settings and Help take the desktop's standard keys where it has them (the test
    // platform's keys are those of another desktop than the app's: both cases are met); the
    // other commands keep their own.
    void theCommandsEveryAppHasTakeTheDesktopsStandardKeys() {
        struct Row {
            AppCommand command;
            QKeySequence::StandardKey key;
            QString own;
        };
        // UnknownKey marks the commands that have no standard key to take; the last of them has no
        // keys of its own either, so its shortcut must be empty.
        const std::vector<Row> rows{
            {AppCommand::newMeeting, QKeySequence::New, QStringLiteral("Ctrl+N")},
            {AppCommand::quit, QKeySequence::Quit, QStringLiteral("Ctrl+Q")},
            {AppCommand::settings, QKeySequence::Preferences, QStringLiteral("Ctrl+,")},
            {AppCommand::help, QKeySequence::HelpContents, QStringLiteral("Ctrl+?")},
            {AppCommand::askYourMeetings, QKeySequence::UnknownKey, QStringLiteral("Ctrl+K")},
            {AppCommand::exportMarkdown, QKeySequence::UnknownKey, QStringLiteral("Ctrl+Shift+E")},
            {AppCommand::openDemoMeeting, QKeySequence::UnknownKey, QString()},
        };
        const CommandsFacade commands({}, {});
        for (const Row& row : rows) {
            const std::string_view name = AppCommands::name(row.command);
            const CommandFacade* face =
                commands.command(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
            QVERIFY(face);
            // The answer depends on the platform the test runs on and may be empty, so the
            // expected keys are worked out here rather than written in the table.
            const QList<QKeySequence> bound = QKeySequence::keyBindings(row.key);
            if (row.key != QKeySequence::UnknownKey && !bound.isEmpty()) {
                QCOMPARE(face->standardKey(), static_cast<int>(row.key));
                // A platform may bind several sequences to one standard key; the first is the one
                // expected.
                QCOMPARE(face->shortcut(), bound.front().toString(QKeySequence::PortableText));
            } else {
                // Zero is the value of QKeySequence::UnknownKey, so the face reports no standard
                // key and its own keys stand.
                QCOMPARE(face->standardKey(), 0);
                QCOMPARE(face->shortcut(), row.own);
            }
            // shortcut() holds the portable form, which is parsed back and written in the
            // platform's native form for display; an empty shortcut gives an empty text.
            QCOMPARE(face->shortcutText(), QKeySequence(face->shortcut()).toString(QKeySequence::NativeText));
        }
    }
};

NOLT_QT_TEST(CommandsFacadeTests)
#include "CommandsFacadeTests.moc"
