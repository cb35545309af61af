// The menu commands' QML face: which separators show for the commands a composition offers.
#include <QTest>

#include <set>
#include <vector>

#include "app/shell/qt/CommandFacade.h"
#include "app/shell/qt/CommandsFacade.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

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
            for (AppCommand command : row.offered) actions[command] = [] {};
            const CommandsFacade commands({}, std::move(actions));
            std::set<QString> shown;
            for (AppCommand command : AppCommands::all) {
                const std::string_view name = AppCommands::name(command);
                const CommandFacade* face =
                    commands.command(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
                QVERIFY2(face, row.name);
                if (face->separatorShown()) shown.insert(face->name());
            }
            QVERIFY2(shown == row.separators, row.name);
        }
    }
};

NOLT_QT_TEST(CommandsFacadeTests)
#include "CommandsFacadeTests.moc"
