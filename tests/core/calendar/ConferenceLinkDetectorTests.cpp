/*
 * Runs ConferenceLinkDetector against tables of input text and wanted result: free text, a list of
 * candidate texts, and the address of a join field. A row names the kind and exact url expected,
 * or std::nullopt when nothing may be found, and expectFound compares the two. The detect tests
 * settle where a link starts and ends and which one wins when several are present. linkForJoinURL
 * is held to a looser rule, where a web address of no known service still counts as Kind::other.
 * The tests share no state and need no order.
 */
#include "core/calendar/ConferenceLinkDetector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nolt {
namespace {

using Kind = ConferenceLink::Kind;

// One table row. An empty kind means that no link may be found, and url is then ignored. With a
// kind, url must match exactly, including its capitals, its decoded entities and the point where
// it was cut.
struct Found {
    const char* text;
    std::optional<Kind> kind;
    const char* url;  // the link found; unused when nothing is
};

// The link is dereferenced only in the branch where it is known to hold a value. A missing link is
// recorded with ADD_FAILURE, which does not stop the test, so the remaining rows still run and
// each failure carries the text of its row.
void expectFound(const std::optional<ConferenceLink>& link, const Found& row) {
    if (!row.kind) {
        EXPECT_EQ(link, std::nullopt) << row.text;
    } else if (!link) {
        ADD_FAILURE() << "no link in " << row.text;
    } else {
        EXPECT_EQ(link->kind, *row.kind) << row.text;
        EXPECT_EQ(link->url, row.url) << row.text;
    }
}

// The url column is often shorter than the link in the text, because the match stops where the
// service's shape ends. A Meet code is three, four and three letters, so "abc-defg-hijk" gives
// "abc-defg-hij" and the last "k" is left behind. The near misses each break one part: the scheme,
// the host boundary ("evilzoom.us"), the end of the host ("zoom.us.example.com") or the path.
TEST(ConferenceLinkDetector, FindsTheJoinLinksOfEachServiceInFreeText) {
    const Found rows[] = {
        {"Join: https://us02web.zoom.us/j/81234567890?pwd=QWxhZGRpbjpvcGVu", Kind::zoom,
         "https://us02web.zoom.us/j/81234567890?pwd=QWxhZGRpbjpvcGVu"},
        {"https://zoom.us/my/ana.lopez", Kind::zoom, "https://zoom.us/my/ana.lopez"},
        {"https://acme.zoomgov.com/j/1610123", Kind::zoom, "https://acme.zoomgov.com/j/1610123"},
        {"https://zoom.com/wc/join/9988", Kind::zoom, "https://zoom.com/wc/join/9988"},
        {"https://zoomgov.us/s/12 and https://x.zoom.us/w/34", Kind::zoom, "https://zoomgov.us/s/12"},
        {"Meet at https://meet.google.com/abc-defg-hij?authuser=1 today", Kind::meet,
         "https://meet.google.com/abc-defg-hij?authuser=1"},
        {"https://meet.google.com/abc-defg-hijk", Kind::meet, "https://meet.google.com/abc-defg-hij"},
        {"<a href=\"https://teams.microsoft.com/l/meetup-join/19%3ameeting_N2E%40thread.v2/0?context=%7b%7d\">Join</a>",
         Kind::teams, "https://teams.microsoft.com/l/meetup-join/19%3ameeting_N2E%40thread.v2/0?context=%7b%7d"},
        {"https://teams.live.com/meet/9341556", Kind::teams, "https://teams.live.com/meet/9341556"},
        {"https://teams.microsoft.com/v2/?meetingjoin=true#/l/x", Kind::teams,
         "https://teams.microsoft.com/v2/?meetingjoin=true#/l/x"},
        {"https://acme.webex.com/meet/ana", Kind::webex, "https://acme.webex.com/meet/ana"},
        {"https://acme.webex.com/acme/j.php?MTID=m5c2", Kind::webex, "https://acme.webex.com/acme/j.php?MTID=m5c2"},
        {"https://acme.webex.com/wbxmjs/joinservice/sites/acme/meeting/x", Kind::webex,
         "https://acme.webex.com/wbxmjs/joinservice/sites/acme/meeting/x"},
        // Trailing punctuation, brackets, parentheses and quotes end the link.
        {"Call in at https://zoom.us/j/123.", Kind::zoom, "https://zoom.us/j/123"},
        {"[https://zoom.us/j/123].", Kind::zoom, "https://zoom.us/j/123"},
        {"<https://zoom.us/j/123>", Kind::zoom, "https://zoom.us/j/123"},
        {"(https://zoom.us/j/123) or 'https://zoom.us/j/456'", Kind::zoom, "https://zoom.us/j/123"},
        {"Really?! https://zoom.us/j/123?!", Kind::zoom, "https://zoom.us/j/123"},
        // HTML entities between query parameters.
        {"https://zoom.us/j/1?pwd=a&amp;uname=b", Kind::zoom, "https://zoom.us/j/1?pwd=a&uname=b"},
        // Capitals match and are kept.
        {"HTTPS://ZOOM.US/J/777", Kind::zoom, "HTTPS://ZOOM.US/J/777"},
        // The earliest link wins whatever its service; a tie goes to the earlier pattern.
        {"Teams https://teams.microsoft.com/meet/1 then https://zoom.us/j/2", Kind::teams,
         "https://teams.microsoft.com/meet/1"},
        // Near misses.
        {"http://zoom.us/j/123", std::nullopt, ""},
        {"https://zoom.us/j/ is the prefix", std::nullopt, ""},
        {"https://zoom.us/j/", std::nullopt, ""},
        {"https://evilzoom.us/j/1", std::nullopt, ""},
        {"https://zoom.us.example.com/j/1", std::nullopt, ""},
        {"zoom.us/j/123", std::nullopt, ""},
        {"https://meet.google.com/abc-defg", std::nullopt, ""},
        {"https://meet.google.com.example.org/abc-defg-hij", std::nullopt, ""},
        {"https://meet.google.com/ab1-defg-hij", std::nullopt, ""},
        {"https://teams.microsoft.com/", std::nullopt, ""},
        {"https://teams.microsoft.com/l/chat/0/0", std::nullopt, ""},
        {"https://webex.com/meet/ana", std::nullopt, ""},
        {"https://a.b.webex.com.evil.org/meet/x", std::nullopt, ""},
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
    };
    for (const Found& row : rows) {
        expectFound(ConferenceLinkDetector::detect(row.text), row);
    }
}

// The edges of the services' link shapes: where each part may end, which alternative is taken,
// and which characters case-insensitive matching lets stand for ASCII letters.
TEST(ConferenceLinkDetector, LinksMatchTheirShapesToTheEdges) {
    // Rows sit on both sides of a boundary. One label before zoom.us is accepted, two
    // ("a.b.zoom.us") are not. "/wc/join/" needs something after it, while "/MEET" on the Teams
    // host matches with nothing behind it. A bare "?" after a Meet code is dropped, and
    // "?X=1&y=(2)" is cut at the parenthesis to "?X=1&y=".
    const Found rows[] = {
        {"https://zoom.zoom.us/j/1", Kind::zoom, "https://zoom.zoom.us/j/1"},
        {"https://ab-1.zoomgov.com/wc/join/5 x", Kind::zoom, "https://ab-1.zoomgov.com/wc/join/5"},
        {"https://zoom.us/w/c/join/1", Kind::zoom, "https://zoom.us/w/c/join/1"},
        {"https://a.zoom.us/wc/join/", std::nullopt, ""},
        {"https://a.b.zoom.us/j/1", std::nullopt, ""},
        {"https://zoomgov.zoom.us/my/x\"y", Kind::zoom, "https://zoomgov.zoom.us/my/x"},
        {"hhttps://zoom.us/j/1", Kind::zoom, "https://zoom.us/j/1"},
        // The Kelvin sign is a "k" and the long s an "s", in letters and in the fixed text.
        {"https://\u212Aacme.zoom.us/j/1", Kind::zoom, "https://\u212Aacme.zoom.us/j/1"},
        {"https://zoom.u\u017F/j/1", Kind::zoom, "https://zoom.u\u017F/j/1"},
        {"https://meet.google.com/abc-defg-hi\u212A", Kind::meet, "https://meet.google.com/abc-defg-hi\u212A"},
        {"https://teams.micro\u017Foft.com/meet/1", Kind::teams, "https://teams.micro\u017Foft.com/meet/1"},
        // A first match whose scheme is no URL's keeps the later links of its service out.
        {"https://zoom.us/j/ http\u017F://zoom.us/j/1 https://zoom.us/j/2", std::nullopt, ""},
        {"HtTpS://MEET.google.COM/ABC-DEFG-HIJ?X=1&y=(2)", Kind::meet, "HtTpS://MEET.google.COM/ABC-DEFG-HIJ?X=1&y="},
        {"https://meet.google.com/abc-defg-hij?", Kind::meet, "https://meet.google.com/abc-defg-hij"},
        {"https://meet.google.com/abc-defg-hi", std::nullopt, ""},
        {"https://TEAMS.LIVE.COM/MEET", Kind::teams, "https://TEAMS.LIVE.COM/MEET"},
        {"https://teams.microsoft.com/l/meetup-joinx'", Kind::teams, "https://teams.microsoft.com/l/meetup-joinx"},
        {"https://acme.webex.com/meetings", Kind::webex, "https://acme.webex.com/meetings"},
        {"https://acme.webex.com/acme-1/j.php?x=1", Kind::webex, "https://acme.webex.com/acme-1/j.php?x=1"},
        {"https://acme.webex.com/other", std::nullopt, ""},
        {"https://acme.webex.com/wbxmjs/joinservice", Kind::webex, "https://acme.webex.com/wbxmjs/joinservice"},
        // Any white space ends a link.
        {"https://zoom.us/j/1\u00A0x", Kind::zoom, "https://zoom.us/j/1"},
        {"https://zoom.us/j/1\u2028x", Kind::zoom, "https://zoom.us/j/1"},
        {"https://zoom.us/j/1\u0085x", Kind::zoom, "https://zoom.us/j/1"},
        {"https://zoom.us/j/1\u3000x", Kind::zoom, "https://zoom.us/j/1"},
        {"https://zoom.us/j/1\vx", Kind::zoom, "https://zoom.us/j/1"},
        {"https://zoom.us/j/1\u00E9x", Kind::zoom, "https://zoom.us/j/1\u00E9x"},
    };
    for (const Found& row : rows) {
        expectFound(ConferenceLinkDetector::detect(row.text), row);
    }
}

// The Zoom pattern matches first, but braces are not allowed in a URL, so its match is discarded
// and the Meet link further on is returned. The search moves on to another service here, not to a
// later link of the same one.
TEST(ConferenceLinkDetector, ALinkThatIsNoURLIsSkippedForTheNextPattern) {
    const std::optional<ConferenceLink> link =
        ConferenceLinkDetector::detect("https://zoom.us/j/1{bad} https://meet.google.com/abc-defg-hij");
    // ASSERT ends the test when there is no link, since the next line would dereference an empty
    // optional.
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, Kind::meet);
}

// Texts are tried in list order. The absent, empty and linkless entries of zoomLast are passed
// over until the fourth one yields a link.
TEST(ConferenceLinkDetector, TheFirstTextWithALinkWins) {
    const std::vector<std::optional<std::string_view>> zoomLast{std::nullopt, "", "Room 4", "https://zoom.us/j/9"};
    std::optional<ConferenceLink> link = ConferenceLinkDetector::detect(zoomLast);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, Kind::zoom);

    // The Teams link stands behind another word while the Zoom link opens its text, so this shows
    // that the position inside a text does not decide between two texts; their order in the list
    // does.
    const std::vector<std::optional<std::string_view>> teamsFirst{"later https://teams.microsoft.com/meet/1",
                                                                  "https://zoom.us/j/9"};
    link = ConferenceLinkDetector::detect(teamsFirst);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, Kind::teams);
    EXPECT_EQ(ConferenceLinkDetector::detect(std::vector<std::optional<std::string_view>>{}), std::nullopt);
}

TEST(ConferenceLinkDetector, JoinAddressesAreClassifiedOrKeptAsOther) {
    const Found rows[] = {
        {"  https://meet.google.com/abc-defg-hij\n", Kind::meet, "https://meet.google.com/abc-defg-hij"},
        {"https://zoom.us/j/1?pwd=x&amp;a=b", Kind::zoom, "https://zoom.us/j/1?pwd=x&a=b"},
        {"http://zoom.us/j/123", Kind::other, "http://zoom.us/j/123"},
        {"https://video.example.com/room/42", Kind::other, "https://video.example.com/room/42"},
        {"HTTPS://Video.Example.com/r", Kind::other, "HTTPS://Video.Example.com/r"},
        {"zoommtg://zoom.us/join?confno=123", std::nullopt, ""},
        {"tel:+15551234567", std::nullopt, ""},
        {"meet.google.com/abc-defg-hij", std::nullopt, ""},
        {"https://bad host/x", std::nullopt, ""},
        {" \n ", std::nullopt, ""},
    };
    for (const Found& row : rows) {
        expectFound(ConferenceLinkDetector::linkForJoinURL(row.text), row);
    }
    // An absent address is checked apart from the table because a Found row always carries a text.
    EXPECT_EQ(ConferenceLinkDetector::linkForJoinURL(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace nolt
