/*
 * Checks the CapturePhoto entry in memory, without a bundle or files. make derives an entry from
 * JPEG bytes, verify holds bytes against an existing entry, validate applies the rules for its
 * fields, and fromJSON decodes it. Decoding looks at presence and type only; the digest's form is
 * left to validate, so an entry can decode and still be invalid.
 */
#include "handoff/CapturePhoto.h"

#include "HandoffFixtures.h"

#include "core/base/SHA256.h"
#include "core/json/JSONDocument.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nolt {
namespace {

// False for success and also for any other error kind, so expecting true demands exactly
// invalidPhoto.
bool refused(const std::expected<void, CaptureSidecarError>& result) {
    return !result && result.error().kind == CaptureSidecarError::Case::invalidPhoto;
}

TEST(CapturePhotoEntry, VerifyRefusesBytesThatAreNotTheEntrysJPEG) {
    const std::string jpeg = test::jpegBytes(500);
    auto photo = CapturePhoto::make(UUID::random(), 0, std::nullopt, jpeg);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->byteCount, 500);
    EXPECT_TRUE(photo->verify(jpeg));
    std::string endsWrong = jpeg;
    // A JPEG ends with the bytes FF D9; this leaves FF D8 there, with the length unchanged.
    endsWrong.back() = '\xD8';
    // The 8-byte PNG signature plus 492 filler bytes makes 500, the entry's own length, so size
    // cannot be the reason for refusal.
    const std::string png = "\x89PNG\r\n\x1A\n" + std::string(492, 'p');
    std::string changed = jpeg;
    changed[100] ^= 1;
    for (const std::string& bytes : {endsWrong, png, std::string(), changed, jpeg.substr(0, 499)}) {
        EXPECT_TRUE(refused(photo->verify(bytes)));
    }
    // make has no earlier digest to compare with, so only the inputs lacking JPEG framing are
    // tried here.
    for (const std::string& bytes : {endsWrong, png}) {
        EXPECT_FALSE(CapturePhoto::make(UUID::random(), 0, std::nullopt, bytes));
    }
}

TEST(CapturePhotoEntry, ValidateAppliesEachRule) {
    const std::string jpeg = test::jpegBytes(64);
    const CapturePhoto good = *CapturePhoto::make(UUID::random(), 0, std::nullopt, jpeg);
    std::string upper = good.sha256;
    for (char& c : upper) c = static_cast<char>(std::toupper(c));
    std::string caption4000;
    // Alternates a 4-byte and a 2-byte character: 4,000 characters but 12,000 bytes in UTF-8, so a
    // limit counted in bytes would fail the passing row. The refused row adds an e with a
    // combining accent, two code points meant as one character.
    for (int i = 0; i < 4000; ++i) caption4000 += i % 2 ? "\u00E9" : "\U0001F44D";
    struct Case {
        const char* what;
        CapturePhoto photo;
        bool passes;
    };
    // Changes a copy of the valid photo, so each row differs from it in a single field and a
    // refusal can be put down to that field.
    auto with = [&](auto change) {
        CapturePhoto photo = good;
        change(photo);
        return photo;
    };
    // Negative zero passes because it compares equal to 0. NaN compares false with everything, so
    // a bare "at < 0" check would let it through.
    const Case cases[] = {
        {"at 0", good, true},
        {"negative zero", with([](CapturePhoto& p) { p.at = -0.0; }), true},
        {"at -0.5", with([](CapturePhoto& p) { p.at = -0.5; }), false},
        {"at NaN", with([](CapturePhoto& p) { p.at = std::nan(""); }), false},
        {"at infinity", with([](CapturePhoto& p) { p.at = std::numeric_limits<double>::infinity(); }), false},
        {"upper-case digest", with([&](CapturePhoto& p) { p.sha256 = upper; }), false},
        {"short digest", with([](CapturePhoto& p) { p.sha256.pop_back(); }), false},
        {"0 bytes", with([](CapturePhoto& p) { p.byteCount = 0; }), false},
        {"4 MiB", with([](CapturePhoto& p) { p.byteCount = CapturePhoto::maximumBytes; }), true},
        {"4 MiB + 1", with([](CapturePhoto& p) { p.byteCount = CapturePhoto::maximumBytes + 1; }), false},
        {"4,000 characters", with([&](CapturePhoto& p) { p.caption = caption4000; }), true},
        {"4,001 characters", with([&](CapturePhoto& p) { p.caption = caption4000 + "e\u0301"; }), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.photo.validate().has_value(), c.passes) << c.what;
    }
}

TEST(CapturePhotoEntry, MakesRecordsUpToFourMebibytes) {
    EXPECT_TRUE(CapturePhoto::make(UUID::random(), 1, std::nullopt, test::jpegBytes(CapturePhoto::maximumBytes)));
    // The limit is inclusive: the maximum is accepted above, and one byte more is refused.
    auto tooLarge =
        CapturePhoto::make(UUID::random(), 1, std::nullopt, test::jpegBytes(CapturePhoto::maximumBytes + 1));
    ASSERT_FALSE(tooLarge);
    EXPECT_EQ(tooLarge.error().kind, CaptureSidecarError::Case::invalidPhoto);
}

TEST(CapturePhotoEntry, AnEntryRefusedNamesItsFirstWrongMember) {
    struct Case {
        const char* text;
        JSONError::Code code;
        const char* path;
    };
    // Two rows hold two faults each to fix the order of checking: a wrong "at" is reported before
    // a fractional byteCount, and a wrong caption before a missing byteCount. A null sha256 counts
    // as missing, and a value that is no object has an empty path.
    const Case cases[] = {
        {"[]", JSONError::Code::typeMismatch, ""},
        {R"({"at":1,"byteCount":2,"sha256":"d"})", JSONError::Code::missing, "id"},
        {R"({"id":"photo","at":1,"byteCount":2,"sha256":"d"})", JSONError::Code::typeMismatch, "id"},
        {R"({"id":"6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d","at":"1","byteCount":2.5,"sha256":"d"})",
         JSONError::Code::typeMismatch, "at"},
        {R"({"id":"6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d","at":1,"caption":3,"sha256":"d"})",
         JSONError::Code::typeMismatch, "caption"},
        {R"({"id":"6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d","at":1,"byteCount":2.5,"sha256":"d"})",
         JSONError::Code::notWholeNumber, "byteCount"},
        {R"({"id":"6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d","at":1,"byteCount":2,"sha256":null})",
         JSONError::Code::missing, "sha256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const JSONDocument document = JSONDocument::parse(c.text).value();
        const std::expected<CapturePhoto, JSONError> photo = CapturePhoto::fromJSON(document.root());
        ASSERT_FALSE(photo);
        EXPECT_EQ(photo.error().code, c.code);
        EXPECT_EQ(photo.error().path, c.path);
    }
    // A null caption decodes like an absent one, and the lower-case ID equals its upper-case form.
    // The one-letter digest is accepted at this stage.
    const JSONDocument plain =
        JSONDocument::parse(
            R"({"id":"6b1d3c0a-5e2f-4a8b-9c7d-0e1f2a3b4c5d","at":1,"caption":null,"byteCount":2,"sha256":"d"})")
            .value();
    const CapturePhoto photo = CapturePhoto::fromJSON(plain.root()).value();
    EXPECT_EQ(photo,
              (CapturePhoto{
                  .id = *UUID::parse("6B1D3C0A-5E2F-4A8B-9C7D-0E1F2A3B4C5D"), .at = 1, .byteCount = 2, .sha256 = "d"}));
}

TEST(CapturePhotoEntry, OnlyTheCanonicalFileNameIsValid) {
    const UUID id = UUID::random();
    std::string lower = id.text();
    for (char& c : lower) c = static_cast<char>(std::tolower(c));
    const CapturePhoto photo{.id = id};
    EXPECT_EQ(photo.fileName(), id.text() + ".jpg");
    EXPECT_TRUE(CapturePhoto::validFileName(id.text() + ".jpg"));
    // A valid name is exactly what fileName produces, so one photo ID cannot appear under several
    // spellings, such as lower case, braces or a doubled extension.
    for (const std::string& name : {lower + ".jpg", id.text() + ".JPG", id.text() + ".jpeg", std::string("photo.jpg"),
                                    "{" + id.text() + "}.jpg", id.text() + ".jpg.jpg"}) {
        EXPECT_FALSE(CapturePhoto::validFileName(name)) << name;
    }
}

}  // namespace
}  // namespace nolt
