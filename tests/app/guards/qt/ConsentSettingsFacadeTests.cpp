// The Privacy tab's consent section over the real preferences file: its "Learn more" link names
// the web site's consent page and opens that page through the desktop, once per click.
#include <QTest>

#include <unistd.h>

#include "app/guards/qt/ConsentSettingsFacade.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "support/platform/FakeDesktop.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

class ConsentSettingsFacadeTests : public QObject {
    Q_OBJECT

private slots:
    void theLinkOpensTheConsentPageOfTheSite() {
        test::TemporaryDirectory scratch;
        PosixFileSystem files;
        ConsentPreferencesStore preferences{files, scratch / "library"};
        const Published<AppSettings> draft{AppSettings{}};
        FreedesktopTrash trash{files, scratch / "Trash", ::getuid()};
        test::FakeDesktop desktop{trash};
        ConsentSettingsFacade face{preferences, draft, QStringLiteral("nolt.example"), desktop};

        QCOMPARE(face.pageTitle(), "Learn more at nolt.example/consent");
        QVERIFY(desktop.opened.empty());
        face.openConsentPage();
        face.openConsentPage();
        QCOMPARE(desktop.opened,
                 (std::vector<std::string>{"https://nolt.example/consent", "https://nolt.example/consent"}));
    }
};

NOLT_QT_TEST(ConsentSettingsFacadeTests)
#include "ConsentSettingsFacadeTests.moc"
