/*
 * Checks how JSON members are read into records and written back, strictly, leniently and with
 * unreadable parts kept. A test usually parses a short text with parsedRecord, decodes from its
 * root, and compares either the value or the error's code and path. Writing goes through
 * objectText, whose result is compared as text, so member order counts as well as content. Point
 * serves as the element type for the list and PreservedOptional tests, and its one required member
 * makes an unreadable element easy to form, such as {"y":2}.
 */
#include "core/json/JSONDocument.h"
#include "core/json/PreservedOptional.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "JSONPrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nolt {
namespace {

using Code = JSONError::Code;

// A small record for the list rules: "x" is a required whole number.
struct Point {
    std::int64_t x = 0;

    // The reader collects the outcome and finish hands back either the point or the failure. So
    // {"x":1} gives Point{1}, while {"y":2} fails for the missing member and {"x":"2"} for the
    // wrong type.
    static std::expected<Point, JSONError> fromJSON(JSONElement element) {
        RecordReader reader(element);
        Point point;
        reader.required("x", point.x);
        // finish is called on an rvalue, so the reader is spent after this line.
        return std::move(reader).finish(point);
    }
    void toJSON(JSONWriter& writer) const {
        writer.beginObject();
        RecordCoding::encodeMember(writer, "x", x);
        writer.endObject();
    }
    // Needed so that whole lists of points can be compared with EXPECT_EQ.
    bool operator==(const Point&) const = default;
};

// Takes valid JSON of any root type, since some tests need a root that is a list or a number. The
// text is printed when parsing fails.
JSONDocument parsedRecord(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    EXPECT_TRUE(document) << text;
    return std::move(*document);
}

// The parsed document is a temporary that lasts until the end of this return, so the value is
// built while the document still exists.
JSONValue recordValueOf(std::string_view text) { return parsedRecord(text).root().toValue(); }

// Writes one object through `fill`, which writes its members.
template <class Fill>
std::string objectText(Fill fill) {
    JSONWriter writer;
    writer.beginObject();
    fill(writer);
    writer.endObject();
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    EXPECT_TRUE(text);
    // A failed write gives an empty string, so the caller's text comparison still runs and fails
    // there too.
    return text.value_or("");
}

TEST(RecordCodingTest, UnknownFieldsKeepEveryKeyTheRecordDoesNotRead) {
    const JSONDocument document = parsedRecord(R"({"id":1,"ID":2,"extra":{"list":[3,true,null]},"title":"t"})");
    const KnownKeys known{"id", "title"};
    std::expected<UnknownFields, JSONError> fields = RecordCoding::unknownFields(document.root(), known);
    ASSERT_TRUE(fields);
    // A key that differs from a known one only in letter case is unknown.
    EXPECT_EQ(*fields, (UnknownFields{{"ID", JSONValue(2)}, {"extra", recordValueOf(R"({"list":[3,true,null]})")}}));

    // A root that is not an object is an error, not an empty set of unknown fields.
    std::expected<UnknownFields, JSONError> notObject = RecordCoding::unknownFields(parsedRecord("[1]").root(), known);
    ASSERT_FALSE(notObject);
    EXPECT_EQ(notObject.error().code, Code::typeMismatch);
}

TEST(RecordCodingTest, AKeySetBuiltOnAnotherKnowsBothAndLeavesTheOtherAsItWas) {
    const KnownKeys base{"id", "title"};
    // Two keys from base plus two listed here make three, because "title" is in both and counts
    // once.
    const KnownKeys document{base, {"schemaVersion", "title"}};
    EXPECT_EQ(document.size(), 3u);
    EXPECT_TRUE(document.contains("id") && document.contains("title") && document.contains("schemaVersion"));
    EXPECT_FALSE(base.contains("schemaVersion"));
}

TEST(RecordCodingTest, OwnKeysWinOverKeptUnknownKeysWithTheSameText) {
    const KnownKeys own{"title"};
    const UnknownFields fields{{"title", JSONValue("kept")}, {"theme", JSONValue("dark")}};
    // The kept "title" is skipped although the record's own has not been written yet. The choice
    // rests on the own key set, not on what the writer already holds; without it the object would
    // carry "title" twice.
    const std::string text = objectText([&](JSONWriter& writer) {
        RecordCoding::encodeUnknownFields(writer, fields, own);
        RecordCoding::encodeMember(writer, "title", std::string("own"));
    });
    EXPECT_EQ(text, R"({"theme":"dark","title":"own"})");
}

TEST(RecordCodingTest, LossyListKeepsUnreadableElementsAfterTheReadableOnes) {
    const JSONDocument document = parsedRecord(R"({"points":[{"x":1},{"y":2},{"x":3}]})");
    // Seeded under both keys to tell replacing from appending: "stale" must vanish, and 9 under
    // "other" must survive.
    UnreadableRecords unreadable{{"points", {JSONValue("stale")}}, {"other", {JSONValue(9)}}};
    std::expected<std::optional<std::vector<Point>>, JSONError> points =
        RecordCoding::decodeLossyArray<Point>(*document.root().object(), "points", unreadable);
    // Two layers are checked before use: the outer one says the read did not fail, the inner one
    // that a list was there at all.
    ASSERT_TRUE(points);
    ASSERT_TRUE(*points);
    EXPECT_EQ(**points, (std::vector<Point>{{1}, {3}}));
    // The new raw elements replace what was kept under the key; other keys stay.
    EXPECT_EQ(unreadable, (UnreadableRecords{{"points", {recordValueOf(R"({"y":2})")}}, {"other", {JSONValue(9)}}}));

    // Readable points come first and raw elements after them, so {"y":2} moves from the middle of
    // the list to its end. Its old position is not restored.
    const std::string text =
        objectText([&](JSONWriter& writer) { RecordCoding::encodeLossyArray(writer, "points", **points, unreadable); });
    EXPECT_EQ(text, R"({"points":[{"x":1},{"x":3},{"y":2}]})");
}

TEST(RecordCodingTest, LossyListWithoutAListGivesNothingOrFails) {
    struct Case {
        const char* document;
        bool fails;
    };
    // An absent or null member is a success without a list. A member of another type is a failure,
    // even an object that would itself read as a Point.
    const std::vector<Case> cases = {
        {R"({})", false},
        {R"({"points":null})", false},
        {R"({"points":{"x":1}})", true},
        {R"({"points":"text"})", true},
        {R"({"points":5})", true},
    };
    for (const Case& c : cases) {
        const JSONDocument document = parsedRecord(c.document);
        // The seeded element shows that kept elements are replaced when a list is read, but stay
        // as they were when there is none or the read fails.
        UnreadableRecords unreadable{{"points", {JSONValue(1)}}};
        std::expected<std::optional<std::vector<Point>>, JSONError> points =
            RecordCoding::decodeLossyArray<Point>(*document.root().object(), "points", unreadable);
        if (c.fails) {
            ASSERT_FALSE(points) << c.document;
            EXPECT_EQ(points.error().code, Code::typeMismatch);
            EXPECT_EQ(points.error().path, "points");
        } else {
            ASSERT_TRUE(points) << c.document;
            // The read succeeded, yet the inner optional is empty, which tells "no list" from
            // "empty list".
            EXPECT_FALSE(*points) << c.document;
        }
        EXPECT_EQ(unreadable, (UnreadableRecords{{"points", {JSONValue(1)}}})) << c.document;
    }
}

TEST(RecordCodingTest, EmptyLossyListsReadAndWriteAsEmptyLists) {
    const JSONDocument document = parsedRecord(R"({"points":[]})");
    UnreadableRecords unreadable;
    std::expected<std::optional<std::vector<Point>>, JSONError> points =
        RecordCoding::decodeLossyArray<Point>(*document.root().object(), "points", unreadable);
    // An empty list is present, unlike an absent or null one, so the inner optional holds a value.
    ASSERT_TRUE(points && *points);
    EXPECT_TRUE((*points)->empty());
    // With nothing unreadable, no entry for "points" is left behind, not even an empty one.
    EXPECT_TRUE(unreadable.empty());
    EXPECT_FALSE(RecordCoding::hasLossyContent(**points, unreadable, "points"));
    EXPECT_EQ(objectText([&](JSONWriter& writer) {
                  RecordCoding::encodeLossyArray(writer, "points", std::vector<Point>(), unreadable);
              }),
              R"({"points":[]})");
    // One kept raw element counts as content even when there are no readable points, so a caller
    // can tell that the list still has something to write.
    EXPECT_TRUE(
        RecordCoding::hasLossyContent(std::vector<Point>(), UnreadableRecords{{"points", {JSONValue()}}}, "points"));
}

TEST(RecordCodingTest, PlainListHolderKeepsItsUnreadableElements) {
    const JSONDocument document = parsedRecord(R"({"points":[7,{"x":1}]})");
    // Here the raw elements go straight into a vector instead of a map entry under the key. This
    // suits a holder with a single such list.
    std::vector<JSONValue> unreadable;
    std::expected<std::optional<std::vector<Point>>, JSONError> points =
        RecordCoding::decodeLossyArray<Point>(*document.root().object(), "points", unreadable);
    ASSERT_TRUE(points && *points);
    EXPECT_EQ(**points, std::vector<Point>{{1}});
    // 7 is no object, so Point::fromJSON fails on it and the raw number is kept.
    EXPECT_EQ(unreadable, std::vector<JSONValue>{JSONValue(7)});
}

TEST(RecordCodingTest, MembersAreReadStrictly) {
    // The numbers probe the edges of whole-number reading: 3.0 is written as a fraction but is
    // whole and reads as 3, 3.5 is not whole, and 1e20 is whole but exceeds the 64-bit maximum of
    // about 9.2e18.
    const JSONDocument document =
        parsedRecord(R"({"id":"ba7816bf-8f01-5fea-8141-40de5dae2223","bad":"not-an-id","count":3.0,"half":3.5,)"
                     R"("huge":1e20,"text":"3","date":794000000.125,"none":null})");
    const JSONObject object = *document.root().object();

    std::expected<UUID, JSONError> id = RecordCoding::decodeRequired<UUID>(object, "id");
    ASSERT_TRUE(id);
    // Ids are read in either letter case, but their text is upper case.
    EXPECT_EQ(id->text(), "BA7816BF-8F01-5FEA-8141-40DE5DAE2223");
    EXPECT_EQ(RecordCoding::decodeRequired<std::int64_t>(object, "count"), 3);
    // The fraction .125 is exact in binary, so comparing for equality is sound.
    EXPECT_EQ(RecordCoding::decodeRequired<Timestamp>(object, "date"), Timestamp(794000000.125));

    struct Failure {
        std::expected<void, JSONError> result;
        Code code;
        const char* path;
    };
    // Drops the value and keeps the error, so that results of different types fit in one table.
    auto failure = [](auto result) -> std::expected<void, JSONError> {
        if (result) {
            return {};
        }
        return std::unexpected(result.error());
    };
    // For a required member, null and absent both count as missing. An optional member accepts
    // null, as checked below, but still fails on the wrong type.
    const std::vector<Failure> failures = {
        {failure(RecordCoding::decodeRequired<UUID>(object, "bad")), Code::typeMismatch, "bad"},
        {failure(RecordCoding::decodeRequired<std::int64_t>(object, "half")), Code::notWholeNumber, "half"},
        {failure(RecordCoding::decodeRequired<std::int64_t>(object, "huge")), Code::outOfRange, "huge"},
        {failure(RecordCoding::decodeRequired<std::int64_t>(object, "text")), Code::typeMismatch, "text"},
        {failure(RecordCoding::decodeRequired<std::string>(object, "none")), Code::missing, "none"},
        {failure(RecordCoding::decodeRequired<std::string>(object, "absent")), Code::missing, "absent"},
        {failure(RecordCoding::decodeOptional<double>(object, "text")), Code::typeMismatch, "text"},
    };
    for (const Failure& f : failures) {
        ASSERT_FALSE(f.result) << f.path;
        EXPECT_EQ(f.result.error().code, f.code) << f.path;
        EXPECT_EQ(f.result.error().path, f.path);
    }
    std::expected<std::optional<double>, JSONError> none = RecordCoding::decodeOptional<double>(object, "none");
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
    // The same member fails with notWholeNumber when required; the lenient read turns that error
    // into no value.
    EXPECT_EQ(RecordCoding::decodeLenient<std::int64_t>(object, "half"), std::nullopt);
}

TEST(RecordCodingTest, ListsAndMapsFailOnOneBadElementWithItsPosition) {
    const JSONDocument document =
        parsedRecord(R"({"ids":["ba7816bf-8f01-5fea-8141-40de5dae2223",4],"stamps":{"a":1,"b":"x"}})");
    const JSONObject object = *document.root().object();
    // One bad element fails the whole list although the first id is readable, unlike the lossy
    // lists above. The index in the path counts from 0, so the second element is ids[1].
    std::expected<std::vector<UUID>, JSONError> ids = RecordCoding::decodeRequired<std::vector<UUID>>(object, "ids");
    ASSERT_FALSE(ids);
    EXPECT_EQ(ids.error().path, "ids[1]");
    using Stamps = std::map<std::string, Timestamp, std::less<>>;
    std::expected<Stamps, JSONError> stamps = RecordCoding::decodeRequired<Stamps>(object, "stamps");
    ASSERT_FALSE(stamps);
    // A map entry is named by its key after a dot, where a list element has its index in brackets.
    EXPECT_EQ(stamps.error().path, "stamps.b");
}

TEST(RecordCodingTest, RecordReaderKeepsTheFirstFailure) {
    const JSONDocument document = parsedRecord(R"({"a":"x","b":"y"})");
    RecordReader reader(document.root());
    std::int64_t a = 0;
    std::int64_t b = 0;
    reader.required("a", a);
    // "b" is unreadable as well, but its failure must not replace the one from "a".
    reader.required("b", b);
    std::expected<int, JSONError> result = std::move(reader).finish(1);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().path, "a");

    // The reader fails on construction when the root is not an object, before any member is asked
    // for.
    RecordReader notObject(parsedRecord("7").root());
    EXPECT_TRUE(notObject.failed());
}

TEST(RecordCodingTest, LenientReadingSkipsWhatItCannotReadAndNeverFails) {
    const JSONDocument document = parsedRecord(
        R"({"points":[{"x":1},{"x":"2"},7,null,{"y":3},{"x":4}],"texts":["a",3,"b",null],"object":{"x":1},)"
        R"("number":5,"none":null,"empty":[],"title":4,"date":"soon","when":12.5})");
    struct Case {
        const char* key;
        std::vector<Point> points;
    };
    const std::vector<Case> cases = {
        {"points", {Point{1}, Point{4}}}, {"empty", {}}, {"object", {}}, {"number", {}}, {"none", {}}, {"absent", {}},
    };
    for (const Case& testCase : cases) {
        RecordReader reader(document.root());
        // The seed shows that the list is replaced in each case, even for an absent key: Point{9}
        // must be gone afterwards.
        std::vector<Point> points{Point{9}};
        // From "points", 1 and 4 remain: {"x":"2"} has the wrong type, 7 and null are no objects,
        // and {"y":3} lacks "x".
        reader.lenientList(testCase.key, points, &Point::fromJSON);
        EXPECT_EQ(points, testCase.points) << testCase.key;
        EXPECT_FALSE(reader.failed()) << testCase.key;
    }

    RecordReader reader(document.root());
    std::vector<std::string> texts;
    reader.lenientList("texts", texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b"}));
    // A read function giving std::optional serves as well as one giving std::expected.
    std::vector<std::int64_t> odd;
    // The read function can also filter. The readable points are 1 and 4, and 4 is dropped because
    // 4 % 2 is 0.
    reader.lenientList("points", odd, [](JSONElement element) -> std::optional<std::int64_t> {
        std::expected<Point, JSONError> point = Point::fromJSON(element);
        return point && point->x % 2 == 1 ? std::optional<std::int64_t>(point->x) : std::nullopt;
    });
    EXPECT_EQ(odd, (std::vector<std::int64_t>{1}));
    std::string title = "kept";
    std::optional<Timestamp> date{Timestamp(1)};
    std::optional<Timestamp> when;
    // The stored title is the number 4, so the fallback replaces the old "kept".
    reader.lenient("title", title, std::string("Untitled"));
    // An optional has no fallback: the unreadable "soon" clears the earlier Timestamp(1).
    reader.lenient("date", date);
    reader.lenient("when", when);
    EXPECT_EQ(title, "Untitled");
    EXPECT_EQ(date, std::nullopt);
    EXPECT_EQ(when, Timestamp(12.5));
    // None of the skipped values above was recorded as a failure.
    EXPECT_TRUE(std::move(reader).finish(0));
}

TEST(RecordCodingTest, LenientReadingDoesNothingAfterAFailure) {
    const JSONDocument document = parsedRecord(R"({"points":[{"x":1}]})");
    RecordReader reader(document.root());
    std::int64_t id = 0;
    reader.required("id", id);
    std::vector<Point> points{Point{9}};
    reader.lenientList("points", points, &Point::fromJSON);
    // After the failed "id", the list is not touched at all, so the seed stays although "points"
    // is readable.
    EXPECT_EQ(points, std::vector<Point>{Point{9}});
    std::expected<int, JSONError> result = std::move(reader).finish(0);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, Code::missing);

    RecordReader notObject(parsedRecord(R"([{"x":1}])").root());
    notObject.lenientList("points", points, &Point::fromJSON);
    EXPECT_TRUE(notObject.failed());
}

TEST(RecordCodingTest, PreservedOptionalKeepsAnUnreadableValueUntilAssigned) {
    const JSONDocument document = parsedRecord(R"({"good":{"x":1},"bad":{"y":2},"none":null})");
    const JSONObject object = *document.root().object();
    using Kept = PreservedOptional<Point>;

    // decode returns the holder itself, not an expected, so an unreadable member shows in its
    // state and not as an error.
    EXPECT_EQ(Kept::decode(object, "good"), Kept(Point{1}));
    EXPECT_EQ(Kept::decode(object, "none"), Kept());
    EXPECT_EQ(Kept::decode(object, "absent"), Kept());

    Kept bad = Kept::decode(object, "bad");
    // Three states must stay apart: a value, nothing, and an unreadable raw value. The last tests
    // false like nothing, yet differs from Kept() and is written back unchanged.
    EXPECT_FALSE(bad);
    EXPECT_EQ(bad.unreadable(), recordValueOf(R"({"y":2})"));
    EXPECT_NE(bad, Kept());
    EXPECT_EQ(objectText([&](JSONWriter& writer) { bad.encode(writer, "bad"); }), R"({"bad":{"y":2}})");

    Kept cleared = bad;
    // Clearing drops the raw value too, so the member is not written at all, instead of coming
    // back as {"y":2}.
    cleared = std::nullopt;
    EXPECT_EQ(cleared, Kept());
    EXPECT_EQ(objectText([&](JSONWriter& writer) { cleared.encode(writer, "bad"); }), "{}");
    // A new value takes the place of the raw one, so the two are never written together.
    bad = Point{5};
    EXPECT_FALSE(bad.unreadable());
    EXPECT_EQ(objectText([&](JSONWriter& writer) { bad.encode(writer, "bad"); }), R"({"bad":{"x":5}})");
}

// Empty, it costs a meeting one pointer; a copy holds its own value or kept raw value.
TEST(RecordCodingTest, PreservedOptionalIsSmallWhenEmptyAndCopiesWhatItHolds) {
    using Kept = PreservedOptional<Point>;
    EXPECT_LE(sizeof(Kept), sizeof(void*));
    EXPECT_EQ(Kept().optional(), std::nullopt);
    EXPECT_EQ(Kept().unreadable(), std::nullopt);

    Kept value(Point{1});
    Kept copy = value;
    // Changing the copy must leave the source at 1, which would break if both shared one stored
    // Point.
    copy->x = 2;
    EXPECT_EQ(value->x, 1);
    EXPECT_EQ(copy->x, 2);
    copy = value;
    EXPECT_EQ(copy, value);
    Kept moved = std::move(copy);
    EXPECT_EQ(moved, Kept(Point{1}));

    const JSONDocument document = parsedRecord(R"({"bad":{"y":2}})");
    const Kept bad = Kept::decode(*document.root().object(), "bad");
    Kept keptCopy;
    // Copy assignment has to carry the raw value too, or the unreadable member would be lost on
    // the next write.
    keptCopy = bad;
    EXPECT_EQ(keptCopy.unreadable(), recordValueOf(R"({"y":2})"));
    EXPECT_EQ(keptCopy, bad);
    EXPECT_NE(keptCopy, value);
    keptCopy = std::optional<Point>(Point{3});
    EXPECT_EQ(keptCopy.optional(), std::optional<Point>(Point{3}));
    EXPECT_FALSE(keptCopy.unreadable());
    // Assigning to the copy leaves the source's raw value in place.
    EXPECT_TRUE(bad.unreadable());
    keptCopy.reset();
    EXPECT_EQ(keptCopy, Kept());
}

}  // namespace
}  // namespace nolt
