/*
 * Recognises a call app from an identity reported by a recording stream, and resolves whether
 * detection is on for that app. Two fixed tables carry the data: one holds the identities and
 * rules per kind, the other turns a browser identity into a shown name. Matching and naming share
 * one comparison, so an identity recognised as a browser is found in the name table by the same
 * rule. The switches at the end store just the departures from the first table's defaults.
 */
#include "app/nudges/CallApp.h"

#include <array>
#include <utility>

namespace nolt {

namespace {

using LinkKind = ConferenceLink::Kind;

// The length test comes before the index, which keeps the index inside the identity. With "zoom"
// listed, "zoom" and "zoom.helper" pass, while "zoomer" and "ZOOM" fail: case counts, and an
// extension must start with a dot.
bool names(std::string_view listed, std::string_view identity) {
    return identity == listed ||
           (identity.size() > listed.size() && identity.starts_with(listed) && identity[listed.size()] == '.');
}

// Flatpak ids from Flathub, executables and application names as the packages report them.
const std::array<CallApp, 7>& table() {
    // Rows must stay in the order of CallAppKind, because app() uses the kind's number as the
    // index: browser is 5 and reads the sixth row.
    static const std::array<CallApp, 7> rows{{
        {CallAppKind::zoom,
         "Zoom",
         {"us.zoom.Zoom", "zoom", "ZOOM VoiceEngine", "Zoom"},
         false,
         true,
         {LinkKind::zoom}},
        {CallAppKind::teams,
         "Microsoft Teams",
         {"com.github.IsmaelMartinez.teams_for_linux", "teams-for-linux", "teams", "Microsoft Teams"},
         false,
         true,
         {LinkKind::teams}},
        // No FaceTime runs here; the row keeps the kind's switch.
        {CallAppKind::faceTime, "FaceTime", {}, false, true, {}},
        {CallAppKind::slack, "Slack huddles", {"com.slack.Slack", "slack", "Slack"}, false, true, {}},
        {CallAppKind::webex,
         "Webex",
         {"com.cisco.Webex", "CiscoCollabHost", "webex", "Webex"},
         false,
         true,
         {LinkKind::webex}},
        {CallAppKind::browser,
         "Browser meetings",
         {"com.google.Chrome",
          "org.chromium.Chromium",
          "org.mozilla.firefox",
          "com.microsoft.Edge",
          "com.brave.Browser",
          "com.vivaldi.Vivaldi",
          "chrome",
          "chromium",
          "chromium-browser",
          "firefox",
          "firefox-esr",
          "brave",
          "vivaldi-bin",
          "msedge",
          "Google Chrome",
          "Chromium",
          "Firefox",
          "Brave",
          "Vivaldi",
          "Microsoft Edge"},
         true,
         true,
         {LinkKind::zoom, LinkKind::meet, LinkKind::teams, LinkKind::webex, LinkKind::other}},
        {CallAppKind::discord, "Discord", {"com.discordapp.Discord", "Discord", "discord"}, false, false, {}},
    }};
    return rows;
}

// Holds the same identities as the browser row above. One added there but not here would still
// match, yet be shown as "Your browser".
constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kBrowsers{{
    {"com.google.Chrome", "Chrome"},
    {"org.chromium.Chromium", "Chromium"},
    {"org.mozilla.firefox", "Firefox"},
    {"com.microsoft.Edge", "Microsoft Edge"},
    {"com.brave.Browser", "Brave"},
    {"com.vivaldi.Vivaldi", "Vivaldi"},
    {"chrome", "Chrome"},
    {"chromium", "Chromium"},
    {"chromium-browser", "Chromium"},
    {"firefox", "Firefox"},
    {"firefox-esr", "Firefox"},
    {"brave", "Brave"},
    {"vivaldi-bin", "Vivaldi"},
    {"msedge", "Microsoft Edge"},
    {"Google Chrome", "Chrome"},
    {"Chromium", "Chromium"},
    {"Firefox", "Firefox"},
    {"Brave", "Brave"},
    {"Vivaldi", "Vivaldi"},
    {"Microsoft Edge", "Microsoft Edge"},
}};

}  // namespace

std::span<const CallApp> CallApp::all() { return table(); }

const CallApp& CallApp::app(CallAppKind kind) { return table()[static_cast<std::size_t>(kind)]; }

const CallApp* CallApp::match(std::string_view identity) {
    for (const CallApp& row : table()) {
        for (const std::string& listed : row.ids) {
            if (names(listed, identity)) return &row;
        }
    }
    return nullptr;
}

std::string CallApp::displayName(CallAppKind kind, std::string_view identity) {
    if (kind != CallAppKind::browser) return app(kind).name;
    for (const auto& [listed, name] : kBrowsers) {
        if (names(listed, identity)) return std::string(name);
    }
    return "Your browser";
}

bool isOn(const CallDetectionPreferences& preferences, CallAppKind kind) {
    const auto found = preferences.apps.find(storedText(kind));
    // With nothing stored for Discord this gives false, the default in its row.
    return found == preferences.apps.end() ? CallApp::app(kind).onByDefault : found->second;
}

void setOn(CallDetectionPreferences& preferences, CallAppKind kind, bool on) {
    // Choosing the default erases the entry: switching Discord on stores true, switching it off
    // again leaves nothing, so the app then follows whatever default its row has.
    if (on == CallApp::app(kind).onByDefault) {
        const auto found = preferences.apps.find(storedText(kind));
        if (found != preferences.apps.end()) preferences.apps.erase(found);
    } else {
        preferences.apps.insert_or_assign(std::string(storedText(kind)), on);
    }
}

}  // namespace nolt
