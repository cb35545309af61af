// The root's silence: once an ending app's window need not follow it, no facade and nothing a
// facade owns signals the views any more, while the facades given as null are passed over.
#include <QSignalSpy>
#include <QTest>

#include "app/base/PromptCenter.h"
#include "app/base/qt/AppRoot.h"
#include "app/base/qt/PromptCenterFacade.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

class AppRootTests : public QObject {
    Q_OBJECT

private slots:
    void silenceStopsEveryFacadeAndWhatItOwnsFromSignalling() {
        PromptCenter center;
        PromptCenterFacade prompts(center);
        QObject owned(&prompts);
        AppRoot root(AppRoot::Facades{.prompts = &prompts});
        QSignalSpy facadeSpy(&prompts, &QObject::objectNameChanged);
        QSignalSpy ownedSpy(&owned, &QObject::objectNameChanged);

        prompts.setObjectName(QStringLiteral("before"));
        owned.setObjectName(QStringLiteral("before"));
        QCOMPARE(facadeSpy.count(), 1);
        QCOMPARE(ownedSpy.count(), 1);

        root.silence();
        prompts.setObjectName(QStringLiteral("after"));
        owned.setObjectName(QStringLiteral("after"));
        QCOMPARE(facadeSpy.count(), 1);
        QCOMPARE(ownedSpy.count(), 1);
    }
};

}  // namespace

NOLT_QT_TEST(AppRootTests)
#include "AppRootTests.moc"
