// The dates the running app shows a person, read where the views read them: every place writes
// a meeting's day, or its day and time, the same way, in the locale the person's LC_TIME names,
// while messages stay in the language LANG names.
#include <QTest>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/base/qt/AppRoot.h"
#include "app/guards/qt/RecordingRecoveryFacade.h"
#include "app/importcenter/qt/GranolaImportFacade.h"
#include "app/library/MainWindowState.h"
#include "app/library/qt/HomeFacade.h"
#include "app/library/qt/LibraryFacade.h"
#include "app/library/qt/LibraryListModels.h"
#include "app/store/MeetingStore.h"
#include "support/app/qt/TestApp.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;
using test::TestApp;

namespace {

// Sets the variables for one case (unset when null) and puts back what was there.
class Environment {
public:
    explicit Environment(std::vector<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name);
            saved_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            set(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) set(name, value);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

class DateTextsTests : public QObject {
    Q_OBJECT

private slots:
    void everyViewWritesDatesInThePersonsTimeLocale() {
        struct Case {
            const char* timeLocale;
            QString day;
            QString dayAndTime;
        };
        // "Budget review", the newest of the test library, was made on 9 May 2026 at 06:18 UTC.
        const std::vector<Case> cases{
            {"en_US.UTF-8", QStringLiteral("May 9, 2026"), QStringLiteral("May 9, 2026, 6:18\u202FAM")},
            {"en_GB.UTF-8", QStringLiteral("9 May 2026"), QStringLiteral("9 May 2026, 06:18")},
            {"de_DE.UTF-8", QStringLiteral("09.05.2026"), QStringLiteral("09.05.2026, 06:18")},
        };
        for (const Case& c : cases) {
            const Environment environment(
                {{"LC_ALL", nullptr}, {"LC_TIME", c.timeLocale}, {"LANG", "en_US.UTF-8"}, {"TZ", "UTC"}});
            TestApp app;
            AppRoot* root = AppRoot::create(nullptr, nullptr);
            const Meeting newest = app.store().meetings().get().front();
            QCOMPARE(QString::fromStdString(newest.title), QStringLiteral("Budget review"));
            // A failed attempt puts the meeting on a card of Recording Recovery.
            app.store().modify(
                newest.id, [](Meeting& meeting) { meeting.state = Meeting::State::failed; },
                MeetingStore::SaveTiming::immediate);
            app.window().showingRecordingRecovery.set(true);
            RecordingRecoveryFacade* recovery = root->library()->recovery();
            QVERIFY(app.loop().runUntil([recovery] { return !recovery->items().isEmpty(); }, 30));

            GranolaCSV::Row imported;
            imported.createdAt = newest.createdAt;
            LibraryRowListModel* rows = root->library()->rows();
            // The failed meeting heads the home screen's list of what needs attention.
            HomeRowListModel* attention = root->home()->attention();
            QCOMPARE(attention->data(attention->index(0), HomeRowListModel::titleRole).toString(),
                     QStringLiteral("Budget review"));
            struct Place {
                const char* name;
                QString shown;
                QString expected;
            };
            const std::vector<Place> places{
                {"library row", rows->data(rows->index(0), LibraryRowListModel::dateRole).toString(), c.day},
                {"recovery card", recovery->items().front().date, c.day},
                {"Granola import preview",
                 QString::fromStdString(GranolaImportFacade::detailOf(imported))
                     .section(QStringLiteral(" \u00B7 "), 0, 0),
                 c.day},
                {"home screen row",
                 attention->data(attention->index(0), HomeRowListModel::detailRole)
                     .toString()
                     .section(QStringLiteral(" \u00B7 "), 0, 0),
                 c.dayAndTime},
            };
            for (const Place& place : places) {
                QVERIFY2(place.shown == place.expected,
                         qPrintable(QStringLiteral("%1 under %2: \"%3\", not \"%4\"")
                                        .arg(QLatin1String(place.name), QLatin1String(c.timeLocale), place.shown,
                                             place.expected)));
            }
        }
    }
};

NOLT_QT_TEST(DateTextsTests)
#include "DateTextsTests.moc"
