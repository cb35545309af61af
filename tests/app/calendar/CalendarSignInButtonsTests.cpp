// The "Calendars" section's sign-in buttons over the real sources: each says what signing in
// shares, or why this build can't sign in, and the note under them stands only while neither
// service is set up.
#include <gtest/gtest.h>

#include "app/calendar/CalendarAccountRows.h"
#include "app/calendar/GoogleCalendarProvider.h"
#include "app/calendar/MicrosoftCalendarProvider.h"
#include "core/async/ManualLoop.h"
#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"
#include "support/app/FakeWindowRaiser.h"
#include "support/app/StoreServices.h"
#include "support/platform/MemoryKeyStore.h"
#include "support/platform/OfflineHTTPTransport.h"

namespace nolt::test {
namespace {

// Runs the Google and Microsoft providers and the center that holds them on a manual loop, with a
// memory key store and an offline transport in place of the outside world. A test picks which
// service has a client by what it passes to `center`, then reads the buttons and the note from the
// center it gets back. Pressing a button goes through `connect` and the loop, and its outcome is
// read from the center's state and the key store.
class CalendarSignInButtonsTest : public ::testing::Test {
public:
    ManualLoop loop;
    TemporaryDirectory library;
    PosixFileSystem files;
    LineMirror mirror;
    // Members are built in the order they are declared, so `files`, `loop` and `mirror` have to
    // stay above the log, as `loop`, `keys` and `transport` have to stay above `signIn`.
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    MemoryKeyStore keys;
    OfflineHTTPTransport transport;
    FakeWindowRaiser raiser;
    Link<UsageCounter> uncounted{UsageCounter::standIn()};
    std::shared_ptr<CalendarSignIn> signIn =
        std::make_shared<CalendarSignIn>(loop, keys, transport, std::nullopt, [](const std::string&) {});

    // Both providers share the fixture's one `signIn`, and a `std::nullopt` client makes that
    // service one this build can't sign in to. Google goes in first, and the tests count on its
    // button being at index 0.
    std::unique_ptr<CalendarCenter> center(std::optional<OAuthClient> google, std::optional<OAuthClient> outlook) {
        auto services = [&](std::optional<OAuthClient> client) {
            return SignInCalendarProvider::Services{
                .client = std::move(client), .signIn = signIn, .loop = loop, .log = log};
        };
        std::vector<std::unique_ptr<CalendarProvider>> providers;
        providers.push_back(std::make_unique<GoogleCalendarProvider>(services(std::move(google))));
        providers.push_back(std::make_unique<MicrosoftCalendarProvider>(services(std::move(outlook))));
        return std::make_unique<CalendarCenter>(CalendarCenter::Services{.loop = loop,
                                                                         .files = files,
                                                                         .log = log,
                                                                         .libraryRoot = library.path(),
                                                                         .usage = uncounted,
                                                                         .window = raiser},
                                                std::move(providers));
    }
};

TEST_F(CalendarSignInButtonsTest, EachButtonSaysWhatItSharesOrWhyThisBuildCannot) {
    // With a client for Outlook alone, one center gives both kinds of help text: the refusal at
    // index 0 and the invitation at index 1.
    const std::unique_ptr<CalendarCenter> configured = center(std::nullopt, OAuthClient::microsoft("graph-client"));
    const std::vector<SignInButton> buttons = CalendarAccountRows::signInButtons(*configured);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0].kind, "google");
    EXPECT_EQ(buttons[0].title, "Connect Google");
    EXPECT_EQ(buttons[0].help,
              "This build of Nolt isn't set up to sign in to Google Calendar. The calendars on this computer work now, "
              "including Google and Exchange calendars that a program such as vdirsyncer keeps in a folder.");
    EXPECT_EQ(buttons[1].title, "Connect Outlook");
    EXPECT_EQ(buttons[1].help,
              "Sign in with a Microsoft work, school or personal account in your browser. Nolt asks only to read "
              "calendars.");
    // One configured service is enough to turn the note off; it takes two missing clients to turn
    // it on.
    EXPECT_FALSE(CalendarAccountRows::noSignInConfigured(*configured));
    EXPECT_TRUE(CalendarAccountRows::noSignInConfigured(*center(std::nullopt, std::nullopt)));
}

TEST_F(CalendarSignInButtonsTest, PressingAnUnconfiguredButtonShowsWhyAndSendsNothing) {
    const std::unique_ptr<CalendarCenter> calendar = center(std::nullopt, std::nullopt);
    calendar->connect(CalendarProviderKind::google);
    // Work that `connect` left on the loop has to finish first, or the checks below could pass
    // before a sign-in had begun.
    loop.runUntilIdle();
    // Compared with the button's own help rather than a literal, so the notice and the button
    // can't drift apart in wording.
    EXPECT_EQ(calendar->state.get().notice.value_or(""), CalendarAccountRows::signInButtons(*calendar).front().help);
    EXPECT_FALSE(calendar->state.get().connecting);
    EXPECT_TRUE(keys.items.empty());
}

}  // namespace
}  // namespace nolt::test
