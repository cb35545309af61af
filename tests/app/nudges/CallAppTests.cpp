// The call app table: which identities name which app, the names shown, and the per-app switches.
#include <gtest/gtest.h>

#include "app/nudges/CallApp.h"

namespace nolt {
namespace {

// Checks the call app lookups through tables of plain values, with no loop or clock. An identity
// leads to a row through match, a kind leads to its row through app, and displayName turns both
// into the text shown. The last test passes one preferences value through a series of setOn calls,
// so each step there depends on the ones before it.
TEST(CallApp, IdentitiesMatchWholeOrFollowedByADot) {
    const struct {
        std::string_view identity;
        std::optional<CallAppKind> kind;
    } cases[] = {
        {"zoom", CallAppKind::zoom},
        {"zoom.real", CallAppKind::zoom},
        {"zoomer", std::nullopt},
        {"ZOOM VoiceEngine", CallAppKind::zoom},
        {"us.zoom.Zoom", CallAppKind::zoom},
        {"teams-for-linux", CallAppKind::teams},
        {"com.github.IsmaelMartinez.teams_for_linux", CallAppKind::teams},
        {"slack", CallAppKind::slack},
        {"CiscoCollabHost", CallAppKind::webex},
        {"Discord", CallAppKind::discord},
        {"com.discordapp.Discord", CallAppKind::discord},
        {"firefox-esr", CallAppKind::browser},
        {"org.mozilla.firefox", CallAppKind::browser},
        {"org.mozilla.firefox.Sandbox", CallAppKind::browser},
        {"chromium", CallAppKind::browser},
        {"com.google.Chrome", CallAppKind::browser},
        {"msedge", CallAppKind::browser},
        {"Brave", CallAppKind::browser},
        {"vivaldi-bin", CallAppKind::browser},
        {"FaceTime", std::nullopt},
        {"parecord", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const CallApp* app = CallApp::match(c.identity);
        // match answers with a null pointer when no row fits, as for "zoomer", where the known
        // name is followed by a letter instead of a dot. The pointer becomes an optional so that
        // hits and misses compare the same way.
        EXPECT_EQ(app ? std::optional(app->kind) : std::nullopt, c.kind) << c.identity;
    }
}

TEST(CallApp, TheTableHasOneRowPerKindInOrder) {
    ASSERT_EQ(CallApp::all().size(), 7u);
    // Addresses are compared, so app has to return the table's own row for the kind and not an
    // equal copy.
    for (const CallApp& row : CallApp::all()) EXPECT_EQ(&CallApp::app(row.kind), &row);
    EXPECT_TRUE(CallApp::app(CallAppKind::browser).needsCalendarEvent);
    EXPECT_FALSE(CallApp::app(CallAppKind::discord).onByDefault);
    // With no ids this row can't be reached through match, which is why "FaceTime" matches nothing
    // above.
    EXPECT_TRUE(CallApp::app(CallAppKind::faceTime).ids.empty());
}

TEST(CallApp, DisplayNamesNameTheBrowserElseTheApp) {
    const struct {
        CallAppKind kind;
        std::string_view identity;
        std::string_view name;
    } cases[] = {
        {CallAppKind::browser, "org.mozilla.firefox", "Firefox"},
        {CallAppKind::browser, "firefox-esr", "Firefox"},
        {CallAppKind::browser, "chrome", "Chrome"},
        {CallAppKind::browser, "org.chromium.Chromium", "Chromium"},
        {CallAppKind::browser, "msedge", "Microsoft Edge"},
        {CallAppKind::browser, "epiphany", "Your browser"},
        {CallAppKind::zoom, "whatever", "Zoom"},
        {CallAppKind::slack, "slack", "Slack huddles"},
    };
    // The identity matters for browsers alone in these rows: "epiphany" falls back to "Your
    // browser", while "whatever" is still shown as Zoom.
    for (const auto& c : cases) EXPECT_EQ(CallApp::displayName(c.kind, c.identity), c.name) << c.identity;
}

TEST(CallApp, SwitchesAreStoredOnlyWhereTheyDifferFromTheDefault) {
    CallDetectionPreferences preferences;
    // Discord is off by default, so switching it off stores nothing, while switching it on stores
    // true.
    setOn(preferences, CallAppKind::discord, false);
    EXPECT_TRUE(preferences.apps.empty());
    EXPECT_FALSE(isOn(preferences, CallAppKind::discord));
    setOn(preferences, CallAppKind::discord, true);
    EXPECT_EQ(preferences.apps.at("discord"), true);
    setOn(preferences, CallAppKind::zoom, false);
    EXPECT_EQ(preferences.apps.at("zoom"), false);
    EXPECT_FALSE(isOn(preferences, CallAppKind::zoom));
    // Going back to the default erases the stored entry instead of writing true.
    setOn(preferences, CallAppKind::zoom, true);
    EXPECT_FALSE(preferences.apps.contains("zoom"));
    // isOn ignores the overall switch, so a caller has to check enabled separately.
    preferences.enabled = false;
    EXPECT_TRUE(isOn(preferences, CallAppKind::zoom));
    EXPECT_TRUE(isOn(preferences, CallAppKind::discord));
}

}  // namespace
}  // namespace nolt
