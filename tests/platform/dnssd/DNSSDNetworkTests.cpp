// The DNS-SD layers in side a of a namespace pair, against avahi-browse, avahi-publish and
// python3-zeroconf in side b (and against side a's own avahi-daemon being restarted).
#include <gtest/gtest.h>

#include <thread>

#include "DNSSDTesting.h"
#include "platform/dnssd/AvahiAdvertiser.h"
#include "platform/dnssd/AvahiBrowser.h"

namespace nolt {
namespace {

using test::BrowserReport;
using test::Reports;
using State = ServiceAdvertiser::Status::State;

// The type the advertiser is tested with. The cases that browse a working network use
// _nolt-test._tcp instead, so the browser's reports there are about side b's service and not about
// the one announced here.
const std::string handoffType = "_nolt-handoff._tcp";
const std::string peerScript = NOLT_ZEROCONF_PEER;

// The port and the TXT entries are spelled out again in seenByAvahiBrowse and in the lines
// expected from the peer script, so a change here has to be made there too.
DNSSDService computerService(std::string name = "Nolt-Test") {
    return {std::move(name), handoffType, 4242, {{"name", "Test computer"}, {"version", "1"}, {"pair", "ABC-123"}}};
}

// Runs `probe` every half second until it holds, up to `seconds`.
bool eventually(const std::function<bool()>& probe, int seconds = 20) {
    // Two probes a second: the default of 20 seconds gives 40 probes. Time spent inside a probe
    // comes on top, which counts when it runs avahi-browse, so a failing wait lasts longer than
    // `seconds`.
    for (int i = 0; i < seconds * 2; ++i) {
        if (probe()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return false;
}

// avahi-browse's resolved lines ("=;iface;IPv4;name;type;domain;host;address;port;txt") for `type`.
std::vector<std::string> resolvedLines(const std::string& type) {
    // With -t avahi-browse exits after listing what it has found, so each call is a snapshot and a
    // waiting test has to call again. -r resolves each service and -p gives the fields separated
    // by semicolons.
    std::string output = test::outputOnSide("b", {"avahi-browse", "-rpt", type});
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        // A last line without a newline still counts: for "ab" the end becomes 2, the start then
        // 3, and the loop ends.
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        // Lines that begin with "+;" tell of a service before it is resolved and carry no address,
        // port or TXT to compare.
        if (line.rfind("=;", 0) == 0) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The name has to be given as avahi-browse prints it, escapes included. The semicolons around it
// make the whole field match, so "Nolt-Test" does not match a renamed "Nolt-Test #2". False can
// mean that the service is gone or just that its TXT differs, so a test for a missing entry must
// also ask for one that is present.
bool seenByAvahiBrowse(const std::string& name, const std::string& txtPart) {
    for (const std::string& line : resolvedLines(handoffType))
        if (line.find(";" + name + ";" + handoffType + ";local;") != std::string::npos &&
            line.find(";169.254.31.1;4242;") != std::string::npos && line.find(txtPart) != std::string::npos)
            return true;
    return false;
}

// The name is compared as well as the state because a service can be announced under another name
// than the one asked for, as after a clash.
bool announced(Reports<ServiceAdvertiser::Status>& reports, const std::string& name) {
    return reports.waitFor([&](const auto& s) { return s.state == State::announced && s.name == name; });
}

class DNSSDNetwork : public ::testing::Test {
protected:
    AvahiAdvertiser advertiser;
    Reports<ServiceAdvertiser::Status> statuses;
    // Recording starts before a test body can call advertise, so the first status is caught too.
    void SetUp() override { test::record(advertiser, statuses); }
};

TEST_F(DNSSDNetwork, OurServiceAndItsTXTAreSeenFromTheOtherSideAndGoneAfterWithdraw) {
    ASSERT_TRUE(advertiser.advertise(computerService()));
    ASSERT_TRUE(announced(statuses, "Nolt-Test"));

    // Each entry is looked for by itself, quotes included, so the order of the TXT entries in the
    // line doesn't matter but each must match as a whole.
    EXPECT_TRUE(eventually([] {
        return seenByAvahiBrowse("Nolt-Test", "\"pair=ABC-123\"") && seenByAvahiBrowse("Nolt-Test", "\"version=1\"") &&
               seenByAvahiBrowse("Nolt-Test", "\"name=Test computer\"");
    }));

    ChildProcess watcher = test::onSide("b", {peerScript, "watch", handoffType});
    auto line = watcher.readOutputLine(std::chrono::seconds(20));
    // There are two layers to check before **line may be read: the read's result, and whether it
    // holds a line. The ASSERT leaves the test if either is missing.
    ASSERT_TRUE(line && *line);
    // The peer's line has the keys in alphabetical order, not in the order computerService gives
    // them.
    EXPECT_EQ(**line, "added Nolt-Test name=Test computer,pair=ABC-123,version=1");

    advertiser.withdraw();
    // The advertiser is idle as soon as withdraw returns, while side b hears of it later over the
    // network, hence the waits that follow.
    EXPECT_EQ(advertiser.status().state, State::idle);
    line = watcher.readOutputLine(std::chrono::seconds(20));
    ASSERT_TRUE(line && *line);
    EXPECT_EQ(**line, "removed Nolt-Test");
    EXPECT_TRUE(eventually([] { return resolvedLines(handoffType).empty(); }));
}

TEST_F(DNSSDNetwork, ATXTChangeIsMadeInPlaceWithoutTheServiceLeaving) {
    // The watcher runs before the service is announced, so its first line is the arrival and the
    // later ones show all that side b made of the change.
    ChildProcess watcher = test::onSide("b", {peerScript, "watch", handoffType});
    ASSERT_TRUE(advertiser.advertise(computerService()));
    auto line = watcher.readOutputLine(std::chrono::seconds(20));
    ASSERT_TRUE(line && *line);
    EXPECT_EQ(**line, "added Nolt-Test name=Test computer,pair=ABC-123,version=1");

    // setTXT takes the whole new record, not a list of changes: "pair" is removed by leaving it
    // out.
    ASSERT_TRUE(advertiser.setTXT({{"name", "Test computer"}, {"version", "1"}}));
    // zeroconf may report the change more than once while the old record leaves its cache; it
    // must never report the service gone.
    std::vector<std::string> lines;
    bool changed = false;
    // At most 40 reads of half a second, 20 seconds in all. A read that brings no line is no
    // failure here; the loop tries again.
    for (int i = 0; i < 40 && !changed; ++i) {
        line = watcher.readOutputLine(std::chrono::milliseconds(500));
        if (line && *line) lines.push_back(**line);
        changed = !lines.empty() && lines.back() == "updated Nolt-Test name=Test computer,version=1";
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(eventually(
        [] { return seenByAvahiBrowse("Nolt-Test", "\"version=1\"") && !seenByAvahiBrowse("Nolt-Test", "pair="); }));
    while ((line = watcher.readOutputLine(std::chrono::seconds(2))) && *line) lines.push_back(**line);
    // The lines left over are read until two seconds pass without one. A "removed" among them, or
    // a second "added", would mean the service had left and come back.
    for (const std::string& seen : lines) EXPECT_EQ(seen.rfind("updated Nolt-Test ", 0), 0u) << seen;
    EXPECT_EQ(advertiser.status().state, State::announced);
}

TEST_F(DNSSDNetwork, ANameTheOtherSideHoldsIsAnnouncedAsTheNextNumber) {
    ChildProcess holder = test::onSide("b", {"avahi-publish", "-s", "Nolt-Clash", handoffType, "5000"});
    // Side b must hold the name before the advertiser asks for it; otherwise the advertiser could
    // get the plain name and no clash would be tested.
    ASSERT_TRUE(eventually([] {
        for (const std::string& line : resolvedLines(handoffType))
            if (line.find(";Nolt-Clash;") != std::string::npos) return true;
        return false;
    }));

    ASSERT_TRUE(advertiser.advertise(computerService("Nolt-Clash")));
    ASSERT_TRUE(announced(statuses, "Nolt-Clash #2"));
    // avahi-browse writes special characters as a backslash and three decimal digits: \032 is the
    // space, \035 the number sign, and the 2 after it is the digit itself. Together they spell
    // "Nolt-Clash #2".
    EXPECT_TRUE(eventually([] { return seenByAvahiBrowse("Nolt-Clash\\032\\0352", "\"pair=ABC-123\""); }));
}

TEST_F(DNSSDNetwork, WhatDNSSDCannotCarryIsRefusedAsInvalid) {
    struct Case {
        const char* what;
        DNSSDService service;
    };
    // Several cases sit just past a limit: a DNS label holds 63 bytes, so the name has 64, and a
    // TXT entry holds 255 with its key and "=", so "name=" and 251 more make 256. The key with
    // \xc3\xa4 is valid UTF-8 and is refused for not being ASCII.
    const std::vector<Case> cases = {
        {"an empty name", {"", handoffType, 4242, {}}},
        {"a name of 64 bytes", {std::string(64, 'n'), handoffType, 4242, {}}},
        {"a name that is not UTF-8", {"Nolt-\xff", handoffType, 4242, {}}},
        {"a type without a protocol", {"Nolt", "_nolt-handoff", 4242, {}}},
        {"a type over another protocol", {"Nolt", "_nolt-handoff._sctp", 4242, {}}},
        {"a type without its underscore", {"Nolt", "nolt-handoff._tcp", 4242, {}}},
        {"port 0", {"Nolt", handoffType, 0, {}}},
        {"an empty TXT key", {"Nolt", handoffType, 4242, {{"", "x"}}}},
        {"a TXT key with =", {"Nolt", handoffType, 4242, {{"a=b", "x"}}}},
        {"a TXT key of ten characters", {"Nolt", handoffType, 4242, {{"abcdefghij", "x"}}}},
        {"a TXT key that is not ASCII", {"Nolt", handoffType, 4242, {{"n\xc3\xa4me", "x"}}}},
        {"a TXT entry of 256 bytes", {"Nolt", handoffType, 4242, {{"name", std::string(251, 'v')}}}},
    };
    for (const Case& c : cases) {
        auto refused = advertiser.advertise(c.service);
        ASSERT_FALSE(refused) << c.what;
        EXPECT_EQ(refused.error().kind, DNSSDError::Kind::invalid) << c.what;
        EXPECT_EQ(refused.error().message().rfind("Nolt can't announce this name on the local network: ", 0), 0u)
            << refused.error().message();
    }
    // A refused service leaves nothing behind: after all the cases the advertiser is still idle,
    // not waiting or failed.
    EXPECT_EQ(advertiser.status().state, State::idle);

    // The longest entry that fits is carried; a bad record is refused when changed, too.
    ASSERT_TRUE(advertiser.advertise({"Nolt-Long", handoffType, 4242, {{"name", std::string(250, 'v')}}}));
    auto refused = advertiser.setTXT({{"a=b", "x"}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind, DNSSDError::Kind::invalid);

    AvahiBrowser browser;
    auto browseRefused = browser.browse("nolt");
    ASSERT_FALSE(browseRefused);
    EXPECT_EQ(browseRefused.error().kind, DNSSDError::Kind::invalid);
}

class DNSSDBrowsing : public ::testing::Test {
protected:
    AvahiBrowser browser;
    Reports<BrowserReport> reports;
    void SetUp() override { test::record(browser, reports); }

    // Waits for a report of this kind about a matching service; reports of other kinds or services
    // don't end the wait.
    bool reported(BrowserReport::Kind kind, const std::function<bool(const DiscoveredService&)>& matches) {
        return reports.waitFor([&](const BrowserReport& r) { return r.kind == kind && matches(r.service); });
    }
};

TEST_F(DNSSDBrowsing, AServiceTheOtherSidePublishesIsFoundWithItsAddressAndLost) {
    ASSERT_TRUE(browser.browse("_nolt-test._tcp"));
    {
        ChildProcess publisher =
            test::onSide("b", {"avahi-publish", "-s", "Peer service", "_nolt-test._tcp", "4711", "role=peer", "flag"});
        ASSERT_TRUE(
            reported(BrowserReport::Kind::found, [](const DiscoveredService& s) { return s.name == "Peer service"; }));
        // This is the first report of all, not the one that matched, so the test also expects
        // nothing to be reported before the service is found.
        DiscoveredService found = reports.all().front().service;
        EXPECT_EQ(found.type, "_nolt-test._tcp");
        EXPECT_EQ(found.domain, "local");
        EXPECT_EQ(found.address, "169.254.31.2");
        EXPECT_EQ(found.port, 4711);
        // The interface is side a's own end, where the service was heard, while the address and
        // host are side b's.
        EXPECT_EQ(found.interface, "veth-a");
        EXPECT_EQ(found.host, "nolt-side-b.local");
        // "flag" was published without "=" and arrives as a key with an empty value.
        EXPECT_EQ(found.txt, (TXTRecord{{"role", "peer"}, {"flag", ""}}));
        // Avahi drops a service when the client that registered it goes away, so ending
        // avahi-publish is what makes the service lost.
        publisher.terminate(std::chrono::seconds(2));
    }
    ASSERT_TRUE(
        reported(BrowserReport::Kind::lost, [](const DiscoveredService& s) { return s.name == "Peer service"; }));
}

TEST_F(DNSSDBrowsing, ATXTRecordChangedJustAfterTheServiceAppearsIsSeen) {
    ASSERT_TRUE(browser.browse("_nolt-test._tcp"));
    ChildProcess publisher = test::onSide(
        "b", {peerScript, "publish", "Zeroconf peer", "_nolt-test._tcp", "4712", "169.254.31.2", "pair=none"});
    auto line = publisher.readOutputLine(std::chrono::seconds(20));
    ASSERT_TRUE(line && *line && **line == "published");
    // The change is sent without waiting for the browser to find the service. The new record may
    // therefore come with the first report or in a later one, and the wait below accepts both.
    ASSERT_TRUE(publisher.writeInput("txt pair=ABC-123 version=1\n", std::chrono::seconds(5)));

    auto hasPair = [](const DiscoveredService& s) {
        return s.name == "Zeroconf peer" && s.txt == TXTRecord{{"pair", "ABC-123"}, {"version", "1"}};
    };
    EXPECT_TRUE(reports.waitFor([&](const BrowserReport& r) {
        return (r.kind == BrowserReport::Kind::found || r.kind == BrowserReport::Kind::changed) && hasPair(r.service);
    }));
    for (const BrowserReport& r : reports.all()) {
        EXPECT_NE(r.kind, BrowserReport::Kind::lost);
        if (r.kind != BrowserReport::Kind::unavailable) {
            EXPECT_EQ(r.service.address, "169.254.31.2");
            EXPECT_EQ(r.service.port, 4712);
        }
    }
}

TEST(DNSSDRestart, BothEndsOutliveARestartOfTheDaemon) {
    AvahiAdvertiser advertiser;
    Reports<ServiceAdvertiser::Status> statuses;
    test::record(advertiser, statuses);
    AvahiBrowser browser;
    Reports<BrowserReport> reports;
    test::record(browser, reports);
    // This peer keeps publishing on side b throughout, so its loss and return come from side a's
    // daemon alone.
    ChildProcess publisher = test::onSide("b", {"avahi-publish", "-s", "Steady peer", "_nolt-test._tcp", "4713"});

    ASSERT_TRUE(advertiser.advertise(computerService("Nolt-Restart")));
    ASSERT_TRUE(browser.browse("_nolt-test._tcp"));
    ASSERT_TRUE(announced(statuses, "Nolt-Restart"));
    auto isPeer = [](BrowserReport::Kind kind) {
        return [kind](const BrowserReport& r) { return r.kind == kind && r.service.name == "Steady peer"; };
    };
    ASSERT_TRUE(reports.waitFor(isPeer(BrowserReport::Kind::found)));

    // Without this the waits after the restart could be met by the announcement and the find
    // already seen above.
    statuses.clear();
    reports.clear();
    ASSERT_TRUE(test::avahiOnSide("a", "stop"));
    EXPECT_TRUE(statuses.waitFor([](const auto& s) {
        return s.state == State::waiting && s.error && s.error->kind == DNSSDError::Kind::unavailable;
    }));
    EXPECT_TRUE(reports.waitFor(isPeer(BrowserReport::Kind::lost)));
    EXPECT_TRUE(eventually([] { return !seenByAvahiBrowse("Nolt-Restart", "version=1"); }));

    ASSERT_TRUE(test::avahiOnSide("a", "start"));
    // Nothing calls advertise or browse again: both objects keep what they were asked for and take
    // it up with the new daemon, TXT record included.
    EXPECT_TRUE(announced(statuses, "Nolt-Restart"));
    EXPECT_TRUE(reports.waitFor(isPeer(BrowserReport::Kind::found)));
    EXPECT_TRUE(eventually([] { return seenByAvahiBrowse("Nolt-Restart", "\"pair=ABC-123\""); }));
}

// Side a's daemon is stopped first: the advertiser waits, saying why, and announces once a
// daemon starts.
TEST(DNSSDNoDaemon, TheAdvertiserWaitsForTheDaemonAndAnnouncesOnceItStarts) {
    ASSERT_TRUE(test::avahiOnSide("a", "stop"));
    AvahiAdvertiser advertiser;
    Reports<ServiceAdvertiser::Status> statuses;
    test::record(advertiser, statuses);
    AvahiBrowser browser;
    Reports<BrowserReport> reports;
    test::record(browser, reports);

    // A missing daemon is no refusal: the call succeeds and the reason arrives later as a status.
    // An error returned here is for input that can't be announced.
    ASSERT_TRUE(advertiser.advertise(computerService("Nolt-Late")));
    ASSERT_TRUE(browser.browse("_nolt-test._tcp"));
    ASSERT_TRUE(statuses.waitFor([](const auto& s) { return s.state == State::waiting && s.error; }));
    ServiceAdvertiser::Status waiting = advertiser.status();
    EXPECT_EQ(waiting.state, State::waiting);
    ASSERT_TRUE(waiting.error);
    EXPECT_EQ(waiting.error->kind, DNSSDError::Kind::unavailable);
    EXPECT_EQ(waiting.error->message(),
              "Nolt can't be found on the local network because the Avahi service isn't running on this computer.");

    EXPECT_TRUE(reports.waitFor([](const BrowserReport& r) {
        return r.kind == BrowserReport::Kind::unavailable && r.error.kind == DNSSDError::Kind::unavailable;
    }));

    // Side b's daemon is running, so this service exists before side a's starts, and the browser
    // has to find one that was there first.
    ChildProcess publisher = test::onSide("b", {"avahi-publish", "-s", "Early peer", "_nolt-test._tcp", "4714"});
    ASSERT_TRUE(test::avahiOnSide("a", "start"));
    EXPECT_TRUE(announced(statuses, "Nolt-Late"));
    EXPECT_TRUE(eventually([] { return seenByAvahiBrowse("Nolt-Late", "\"pair=ABC-123\""); }));
    EXPECT_TRUE(reports.waitFor(
        [](const BrowserReport& r) { return r.kind == BrowserReport::Kind::found && r.service.name == "Early peer"; }));
}

// No system bus at all: both ends say Avahi is unavailable, and nothing fails.
TEST(DNSSDNoBus, BothEndsReportAvahiUnavailable) {
    AvahiAdvertiser advertiser;
    Reports<ServiceAdvertiser::Status> statuses;
    test::record(advertiser, statuses);
    AvahiBrowser browser;
    Reports<BrowserReport> reports;
    test::record(browser, reports);

    ASSERT_TRUE(advertiser.advertise(computerService()));
    ASSERT_TRUE(statuses.waitFor([](const auto& s) { return s.state == State::waiting && s.error; }));
    ServiceAdvertiser::Status status = advertiser.status();
    EXPECT_EQ(status.state, State::waiting);
    ASSERT_TRUE(status.error);
    EXPECT_EQ(status.error->kind, DNSSDError::Kind::unavailable);
    // A new record is accepted while the advertiser still waits.
    ASSERT_TRUE(advertiser.setTXT({{"version", "1"}}));

    ASSERT_TRUE(browser.browse(handoffType));
    EXPECT_TRUE(reports.waitFor([](const BrowserReport& r) {
        return r.kind == BrowserReport::Kind::unavailable && r.error.kind == DNSSDError::Kind::unavailable;
    }));
    // Told once, not at every attempt to reach the bus again.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(reports.all().size(), 1u);
    // Withdrawing works from the waiting state too and needs no bus to reach idle.
    advertiser.withdraw();
    EXPECT_EQ(advertiser.status().state, State::idle);
}

}  // namespace
}  // namespace nolt
