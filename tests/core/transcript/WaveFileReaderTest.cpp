/*
 * Feeds WAVE-family files built in memory to WaveFileReader and compares the metadata it returns.
 * readBoth runs the byte and the path overload on the same file and requires equal results; readOK
 * adds the demand for success and hands back plain metadata. The tests follow the reader's walk
 * over the chunks: header checks, sizes and truncation first, then the content of the fmt, bext,
 * cue, LIST and iXML chunks. The order of chunks in a file matters in several tests, since a later
 * chunk can replace or extend what an earlier one gave, or be lost behind an oversized one.
 */
#include "core/transcript/WaveFileReader.h"

#include "WaveFileBuilder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace nolt {
namespace {

using test::appendNumber;
using test::appendText;
using test::bytesOf;
using test::ByteString;
using test::chunk;
using test::concatenated;
using test::cueData;
using test::ds64Data;
using test::formatData;
using test::listChunk;
using test::waveFile;

// Reads `file` from memory and from a file on disk, which must agree.
std::expected<WaveMetadata, WaveReadError> readBoth(const ByteString& file) {
    test::TemporaryDirectory folder;
    const auto path = folder / "take.wav";
    test::writeFile(path, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    auto fromMemory = WaveFileReader::read(file);
    const auto fromFile = WaveFileReader::read(path);
    EXPECT_EQ(fromMemory, fromFile);
    return fromMemory;
}

// After a failed read this returns default metadata, so the calling test goes on and reports its
// own checks too. It uses EXPECT because a fatal ASSERT returns without a value, which does not
// compile in a function that has a result.
WaveMetadata readOK(const ByteString& file) {
    auto result = readBoth(file);
    EXPECT_TRUE(result.has_value());
    return result.value_or(WaveMetadata{});
}

// Two channels of 16 bits make the block align 4 bytes. The whole chunk takes 24 bytes: 8 of
// header and 16 of data.
const ByteString kPCMStereo = chunk("fmt ", formatData(1, 2, 48'000, 4, 16));

TEST(WaveFileReader, ReadsFormatAndDataSizeOfAPlainFile) {
    const WaveMetadata metadata = readOK(waveFile({kPCMStereo, chunk("data", ByteString(400, 0x55))}));
    EXPECT_FALSE(metadata.isRF64);
    EXPECT_FALSE(metadata.isTruncated);
    EXPECT_EQ(metadata.formatTag, 1);
    EXPECT_EQ(metadata.channels, 2);
    EXPECT_EQ(metadata.sampleRate, 48'000);
    EXPECT_EQ(metadata.blockAlign, 4);
    EXPECT_EQ(metadata.bitsPerSample, 16);
    EXPECT_EQ(metadata.dataByteCount, 400u);
}

TEST(WaveFileReader, RefusesWhatIsNoWaveFile) {
    struct Case {
        const char* name;
        ByteString file;
        WaveReadError error;
    };
    // The first file is one byte short of the 12-byte header. The RF64 and BW64 cases show that
    // ds64 must be the very first chunk, even before JUNK. In the last case ds64 is there, but its
    // table has no entry for LIST, so the size 0xFFFFFFFF cannot be resolved and gives the same
    // error.
    const std::vector<Case> cases = {
        {"11 bytes", ByteString(11, 'R'), WaveReadError::notWave},
        {"big-endian RIFX", waveFile({kPCMStereo}, "RIFX"), WaveReadError::notWave},
        {"AVI form", waveFile({kPCMStereo}, "RIFF", "AVI "), WaveReadError::notWave},
        {"RF64 starting with JUNK", waveFile({chunk("JUNK", ByteString(28, 0)), kPCMStereo}, "RF64"),
         WaveReadError::missingDS64},
        {"BW64 starting with fmt", waveFile({kPCMStereo}, "BW64"), WaveReadError::missingDS64},
        {"RF64 chunk of unknown 64-bit size",
         waveFile({chunk("ds64", ds64Data(100)), chunk("LIST", bytesOf("INFO"), 0xFFFF'FFFF)}, "RF64"),
         WaveReadError::missingDS64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readBoth(c.file), std::unexpected(c.error)) << c.name;
    }
}

TEST(WaveFileReader, FailsUnreadableForAFileThatCannotBeOpened) {
    test::TemporaryDirectory folder;
    EXPECT_EQ(WaveFileReader::read(folder / "missing.wav"), std::unexpected(WaveReadError::unreadable));
}

TEST(WaveFileReader, ReadsNoChunkFromAFileOfTwelveToNineteenBytes) {
    // A chunk header needs 8 bytes after the 12-byte file header, so 19 bytes are one too few. The
    // 0xFF filler must leave no trace: the result equals default metadata and does not even count
    // as truncated.
    ByteString riff = waveFile({});
    riff.resize(19, 0xFF);
    EXPECT_EQ(readOK(riff), WaveMetadata{});
    // No chunk is read, so an RF64 file this short cannot lack its ds64 chunk.
    const WaveMetadata rf64 = readOK(waveFile({}, "RF64"));
    EXPECT_EQ(rf64, WaveMetadata{.isRF64 = true});
}

TEST(WaveFileReader, TakesSixtyFourBitSizesFromDS64) {
    // ds64 names the data size and the size of a LIST chunk whose header says 0xFFFFFFFF.
    const ByteString info = concatenated({bytesOf("INFO"), chunk("INAM", bytesOf("Standup"))});
    // The LIST entry in the ds64 table gives 20 bytes: 4 for "INFO", 8 for the INAM header, 7 of
    // text and a pad byte. Without the right size the walk would miss the data chunk behind it.
    // The data size of 0x100000010 does not fit in 32 bits, so it can only come from ds64.
    const ByteString file = waveFile({chunk("ds64", ds64Data(0x1'0000'0010, {{"LIST", info.size()}})), kPCMStereo,
                                      chunk("LIST", info, 0xFFFF'FFFF), chunk("data", ByteString(16, 0), 0xFFFF'FFFF)},
                                     "RF64");
    const WaveMetadata metadata = readOK(file);
    EXPECT_TRUE(metadata.isRF64);
    EXPECT_EQ(metadata.info.at("INAM"), "Standup");
    EXPECT_TRUE(metadata.isTruncated);  // the file holds 16 of the declared bytes
    EXPECT_EQ(metadata.dataByteCount, 16u);

    // Any other 32-bit size in the data header wins over ds64.
    const WaveMetadata plain =
        readOK(waveFile({chunk("ds64", ds64Data(6'000'000'000)), chunk("data", ByteString(8, 0))}, "BW64"));
    // The data header says 8, so the six billion bytes named in ds64 are not used and nothing
    // counts as missing.
    EXPECT_FALSE(plain.isTruncated);
    EXPECT_EQ(plain.dataByteCount, 8u);
}

TEST(WaveFileReader, GivesTheSixGigabyteDataSizeOfASparseFileWithoutReadingIt) {
    test::TemporaryDirectory folder;
    const auto path = folder / "long.wav";
    const ByteString head =
        waveFile({chunk("ds64", ds64Data(6'000'000'000)), kPCMStereo, chunk("data", {}, 0xFFFF'FFFF)}, "RF64");
    // The head is 80 bytes long and ends with the data chunk's header, so the file must be
    // 6,000,000,080 bytes for the declared size to fit exactly. Extending it with truncate adds
    // zeros without writing them.
    const std::uint64_t length = head.size() + 6'000'000'000ULL;
    test::writeFile(path, std::string_view(reinterpret_cast<const char*>(head.data()), head.size()));
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(length)), 0);

    // Only the path overload is called, since readBoth would need the whole file in memory.
    const auto metadata = WaveFileReader::read(path);
    ASSERT_TRUE(metadata.has_value());
    EXPECT_FALSE(metadata->isTruncated);
    EXPECT_EQ(metadata->dataByteCount, 6'000'000'000u);
    // At 192,000 bytes per second this comes to 31,250 seconds.
    EXPECT_EQ(metadata->durationSeconds(), 6'000'000'000.0 / (48'000.0 * 4));
}

TEST(WaveFileReader, SizesThatRunPastTheEndTruncateAndEndTheWalk) {
    struct Case {
        const char* name;
        ByteString file;
        bool truncated;
        std::optional<std::uint64_t> dataBytes;
    };
    // This chunk takes 36 bytes. Placed behind a data chunk that holds 10 bytes but declares 500,
    // it is counted as audio, which gives 46 data bytes and no marker.
    const ByteString cue = chunk("cue ", cueData({{1, 100}}));
    ByteString trailing = waveFile({kPCMStereo, chunk("data", ByteString(6, 0))});
    appendText(trailing, "JUNK");
    appendNumber<std::uint32_t>(trailing, 1'000'000);
    // Adding this size to a file position overflows 64 bits. The data of the JUNK chunk starts at
    // byte 68, and 68 plus the size wraps round to 52, which looks like a place inside the file.
    // The reader must report truncation and end the walk, so the data chunk that follows is not
    // found.
    const ByteString rf64Header = chunk("ds64", ds64Data(0, {{"JUNK", 0xFFFF'FFFF'FFFF'FFF0ULL}}));
    const std::vector<Case> cases = {
        {"data declares more than the file holds", waveFile({kPCMStereo, chunk("data", ByteString(10, 0), 500), cue}),
         true, 10 + cue.size()},
        {"odd last chunk without its pad byte", waveFile({kPCMStereo, chunk("data", ByteString(7, 0), {}, false)}),
         false, 7},
        {"trailing bytes reading as a large chunk", trailing, true, 6},
        {"a 64-bit size near the largest number",
         waveFile({rf64Header, chunk("JUNK", ByteString(4, 0), 0xFFFF'FFFF), chunk("data", ByteString(4, 0))}, "RF64"),
         true, std::nullopt},
    };
    for (const Case& c : cases) {
        const WaveMetadata metadata = readOK(c.file);
        EXPECT_EQ(metadata.isTruncated, c.truncated) << c.name;
        EXPECT_EQ(metadata.dataByteCount, c.dataBytes) << c.name;
        EXPECT_TRUE(metadata.markers.empty()) << c.name;
    }
}

TEST(WaveFileReader, PassesOverChunksLargerThanSixteenMebibytes) {
    const ByteString cue = chunk("cue ", cueData({{7, 480}}));
    // The data of this list is 4 + 8 + 16,777,205 + 1 = 16,777,218 bytes, two above the limit of
    // 16,777,216. The last byte is the pad byte of the odd INAM text.
    const ByteString large = chunk("LIST", concatenated({bytesOf("INFO"), chunk("INAM", ByteString(16'777'205, 'a'))}));
    ASSERT_EQ(large.size(), 8 + 16'777'217u + 1);  // with its pad byte
    const WaveMetadata skipped = readOK(waveFile({large, chunk("iXML", ByteString(16'777'217, ' ')), cue}));
    EXPECT_TRUE(skipped.info.empty());
    EXPECT_EQ(skipped.iXML, std::nullopt);
    // The marker shows that skipped chunks are stepped over and do not end the walk. The iXML
    // chunk has an odd size, so its pad byte must be skipped as well for the cue header to be
    // found.
    ASSERT_EQ(skipped.markers.size(), 1u);

    // Here 4 + 8 + 16,777,204 bytes meet the limit exactly, and a chunk of that size is still
    // read.
    const ByteString exact = chunk("LIST", concatenated({bytesOf("INFO"), chunk("INAM", ByteString(16'777'204, 'a'))}));
    ASSERT_EQ(exact.size(), 8 + 16'777'216u);
    EXPECT_EQ(readOK(waveFile({exact})).info.at("INAM").size(), 16'777'204u);
}

TEST(WaveFileReader, ReadsTheFormatOfExtensibleFiles) {
    // The tag 0xFFFE says that the real format is in the sub-format GUID, which starts at byte 24
    // and ends at byte 40. Its first two bytes replace the tag.
    ByteString extensible = formatData(0xFFFE, 2, 48'000, 8, 32);
    appendNumber<std::uint16_t>(extensible, 22);
    appendNumber<std::uint16_t>(extensible, 24);
    appendNumber<std::uint32_t>(extensible, 3);
    appendNumber<std::uint16_t>(extensible, 1);  // the PCM sub-format GUID begins 01 00 00 00
    extensible.resize(40, 0);
    EXPECT_EQ(readOK(waveFile({chunk("fmt ", extensible)})).formatTag, 1);
    // Cutting at byte 24 removes the GUID, so the tag stays as it was written.
    extensible.resize(24);
    EXPECT_EQ(readOK(waveFile({chunk("fmt ", extensible)})).formatTag, 0xFFFE);
    // Too short for the plain fields: nothing is set; a later chunk overwrites.
    EXPECT_EQ(readOK(waveFile({chunk("fmt ", ByteString(15, 1))})).formatTag, std::nullopt);
    const WaveMetadata twice = readOK(waveFile({kPCMStereo, chunk("fmt ", formatData(3, 1, 44'100, 4, 32))}));
    EXPECT_EQ(twice.formatTag, 3);
    EXPECT_EQ(twice.channels, 1);
}

TEST(WaveFileReader, ReadsTheBroadcastExtension) {
    // The time reference is larger than 32 bits, so a reader that took only its low half would
    // return 2. The spaces after the description and the line break after the history must be
    // trimmed.
    const ByteString full =
        test::broadcastData(640, "Board meeting  ", "2024-03-15", "14:05:09", 0x1'0000'0002ULL, "A=PCM,F=48000\r\n");
    const auto extension = readOK(waveFile({chunk("bext", full)})).broadcast;
    ASSERT_TRUE(extension.has_value());
    EXPECT_EQ(*extension, (BroadcastExtension{.description = "Board meeting",
                                              .originator = "Nolt Recorder",
                                              .originatorReference = "REF-1",
                                              .originationDate = "2024-03-15",
                                              .originationTime = "14:05:09",
                                              .timeReferenceSamples = 0x1'0000'0002ULL,
                                              .version = 2,
                                              .codingHistory = "A=PCM,F=48000"}));

    // The coding history starts at byte 602, so a chunk of just that size has an empty one and is
    // still valid.
    const auto exact = readOK(waveFile({chunk("bext", test::broadcastData(602, "x", "", "", 0))})).broadcast;
    ASSERT_TRUE(exact.has_value());
    EXPECT_EQ(exact->codingHistory, "");
    // Too short, and it replaces an earlier good one.
    EXPECT_EQ(readOK(waveFile({chunk("bext", full), chunk("bext", ByteString(347, 0))})).broadcast, std::nullopt);
}

TEST(WaveFileReader, ReadsCuePointsSortedWithLabelsAndNotes) {
    // The points are out of order, and two share the offset 48,000. Sorting goes by offset and
    // then by ID, so 1 comes before 2 although the file has them the other way round.
    const ByteString cue = chunk("cue ", cueData({{3, 96'000}, {2, 48'000}, {1, 48'000}, {4, 10}}));
    // Three of these texts must change nothing: the blank note for cue 2, which stays absent, the
    // label for cue 99, which no point has, and the last sub-chunk, whose 3 bytes cannot hold a
    // 4-byte cue ID.
    const ByteString adtl = listChunk("adtl", {test::cueText("labl", 2, "Decision"), test::cueText("note", 2, "  "),
                                               test::cueText("note", 4, "Intro"), test::cueText("labl", 99, "nobody"),
                                               chunk("labl", ByteString(3, 0))});
    const WaveMetadata metadata = readOK(waveFile({cue, adtl}));
    ASSERT_EQ(metadata.markers.size(), 4u);
    EXPECT_EQ(metadata.markers[0], (WaveMarker{.id = 4, .sampleOffset = 10, .note = "Intro"}));
    EXPECT_EQ(metadata.markers[1], (WaveMarker{.id = 1, .sampleOffset = 48'000}));
    EXPECT_EQ(metadata.markers[2], (WaveMarker{.id = 2, .sampleOffset = 48'000, .label = "Decision"}));
    EXPECT_EQ(metadata.markers[3], (WaveMarker{.id = 3, .sampleOffset = 96'000}));
}

TEST(WaveFileReader, AttachesTextsOnlyToMarkersAlreadyRead) {
    const ByteString labels = listChunk("adtl", {test::cueText("labl", 5, "First")});
    // A cue ID used twice labels the first of them in file order.
    const WaveMetadata twice = readOK(waveFile({chunk("cue ", cueData({{5, 900}, {5, 100}})), labels}));
    // Sorting by offset puts 100 before 900, so the point that came first in the file ends up
    // second. Matching labels against the sorted list would label the wrong one.
    ASSERT_EQ(twice.markers.size(), 2u);
    EXPECT_EQ(twice.markers[0].label, std::nullopt);  // offset 100, second in the file
    EXPECT_EQ(twice.markers[1].label, "First");
    // Labels before the cue chunk attach nothing, and a later cue chunk drops earlier labels.
    EXPECT_EQ(readOK(waveFile({labels, chunk("cue ", cueData({{5, 1}}))})).markers[0].label, std::nullopt);
    // The second cue chunk replaces the whole marker list and does not merge by ID, so the label
    // "First" is gone although cue 5 exists again.
    const WaveMetadata replaced =
        readOK(waveFile({chunk("cue ", cueData({{5, 1}})), labels, chunk("cue ", cueData({{5, 2}}))}));
    EXPECT_EQ(replaced.markers, (std::vector<WaveMarker>{{.id = 5, .sampleOffset = 2}}));
}

TEST(WaveFileReader, CountsOnlyTheCuePointsTheChunkHolds) {
    // Each point takes 24 bytes, so the chunk's 76 bytes hold the count and three points, whatever
    // the count claims.
    EXPECT_EQ(readOK(waveFile({chunk("cue ", cueData({{1, 1}, {2, 2}, {3, 3}}, 10))})).markers.size(), 3u);
    // A count of four billion ends at the chunk's end, as do ds64 entries.
    EXPECT_EQ(readOK(waveFile({chunk("cue ", cueData({{1, 1}}, 0xFFFF'FFFF))})).markers.size(), 1u);
    // The one real table entry must still be used. Without it the JUNK size could not be resolved,
    // and the read would fail with missingDS64 instead of passing readOK.
    const ByteString ds64 = chunk("ds64", ds64Data(0, {{"JUNK", 4}}, 0xFFFF'FFFF));
    EXPECT_TRUE(readOK(waveFile({ds64, chunk("JUNK", ByteString(4, 0), 0xFFFF'FFFF)}, "RF64")).markers.empty());
    // Three bytes are too few even for the 4-byte count, which gives no markers but is no error.
    EXPECT_TRUE(readOK(waveFile({chunk("cue ", ByteString(3, 1))})).markers.empty());
}

TEST(WaveFileReader, ReadsInfoTextsByTheTextRule) {
    ByteString padded = bytesOf("Weekly sync");
    padded.insert(padded.end(), {0, 0, ' ', ' ', 0});
    const ByteString info = listChunk("INFO", {chunk("INAM", padded), chunk("ICMT", {0xE9}), chunk("IART", {}),
                                               chunk("ICMT", bytesOf(" caf\xC3\xA9\n"))});
    // Lists add to one another: ICRD from the second list joins the entries of the first. Within a
    // list the later ICMT replaces the earlier one, and the empty IART is kept as an empty text.
    const WaveMetadata metadata = readOK(waveFile({info, listChunk("INFO", {chunk("ICRD", bytesOf("2024-03-15"))})}));
    EXPECT_EQ(metadata.info,
              (std::map<std::string, std::string>{
                  {"INAM", "Weekly sync"}, {"ICMT", "caf\u00E9"}, {"IART", ""}, {"ICRD", "2024-03-15"}}));
    // Bytes that are not valid UTF-8 are read one character per byte, so 0xE9 becomes U+00E9. The
    // ICMT text above is valid UTF-8, and its two bytes C3 A9 give that same single character.
    EXPECT_EQ(WaveFileReader::text(ByteString{0xE9}), "\u00E9");
    EXPECT_EQ(WaveFileReader::text(ByteString{'a', 0xFF, 'b'}), "a\u00FFb");

    // A sub-chunk that runs past its list ends the list; other list types are ignored.
    ByteString cut = concatenated({bytesOf("INFO"), chunk("INAM", bytesOf("Kept")), chunk("ICMT", bytesOf("x"), 40)});
    // The ICMT sub-chunk declares 40 bytes where the list has only 2 left. It is dropped, while
    // INAM before it stays.
    EXPECT_EQ(readOK(waveFile({chunk("LIST", cut)})).info.size(), 1u);
    EXPECT_TRUE(readOK(waveFile({listChunk("exif", {chunk("INAM", bytesOf("No"))})})).info.empty());
}

ByteString ixml(std::string_view document) { return chunk("iXML", bytesOf(document)); }

TEST(WaveFileReader, ReadsIXMLFieldsInAnyLetterCase) {
    // Several rules meet here. Only a NOTE directly under the root counts, and its CDATA part is
    // left out. Of two NAME elements in a track the last one wins. A track without a NAME adds no
    // entry, but one with an empty NAME adds an empty text, so three tracks give two names.
    const WaveMetadata metadata = readOK(waveFile({ixml(
        R"(<?xml version="1.0" encoding="UTF-8"?>
<bwfxml>
  <project> Pilot </project><Scene>12A</Scene><TAKE>3</TAKE><tape>Day 2</tape><NOTE>good &amp; loud<![CDATA[ hidden]]></NOTE>
  <SPEED><NOTE>nested notes do not count</NOTE></SPEED>
  <BEXT><BWF_ORIGINATION_DATE>2024-03-15</BWF_ORIGINATION_DATE><bwf_origination_time>14:05:09</bwf_origination_time></BEXT>
  <TRACK_LIST>
    <TRACK><NAME>Boom</NAME><NAME>Lav 1</NAME></TRACK>
    <TRACK><CHANNEL_INDEX>2</CHANNEL_INDEX></TRACK>
    <track><name></name></track>
  </TRACK_LIST>
</bwfxml>)")}));
    ASSERT_TRUE(metadata.iXML.has_value());
    EXPECT_EQ(*metadata.iXML, (IXMLInfo{.project = "Pilot",
                                        .scene = "12A",
                                        .take = "3",
                                        .tape = "Day 2",
                                        .note = "good & loud",
                                        .trackNames = {"Lav 1", ""},
                                        .originationDate = "2024-03-15",
                                        .originationTime = "14:05:09"}));
}

TEST(WaveFileReader, DropsIXMLThatIsNotWellFormed) {
    const ByteString good = ixml("<BWFXML><PROJECT>Pilot</PROJECT></BWFXML>");
    ASSERT_TRUE(readOK(waveFile({good})).iXML.has_value());
    // The value an element has is the text after its last child, and a root alone is fine.
    EXPECT_EQ(readOK(waveFile({ixml("<X><NOTE>a<B/>b</NOTE></X>")})).iXML->note, "b");
    // In order: a wrong end tag, a root left open, blank text, two roots, text outside the root,
    // and a byte that is not valid UTF-8.
    for (const char* bad :
         {"<BWFXML><PROJECT>Pilot</BWFXML>", "<BWFXML>", " ", "<A/><B/>", "text<A/>", "<A>\xFF</A>"}) {
        EXPECT_EQ(readOK(waveFile({ixml(bad)})).iXML, std::nullopt) << bad;
        // A broken chunk also clears what an earlier good one gave, so no stale project name is
        // left behind.
        EXPECT_EQ(readOK(waveFile({good, ixml(bad)})).iXML, std::nullopt) << bad;
    }
}

TEST(WaveFileReader, WalksDeeplyNestedIXMLWithoutRecursion) {
    std::string document = "<BWFXML><NOTE>deep</NOTE>";
    // With one call per level, 200,000 levels could exhaust the stack. The document is about 1.4
    // million bytes, well below the 16 MiB limit, so the chunk is really parsed and not passed
    // over.
    for (int i = 0; i < 200'000; ++i) {
        document += "<A>";
    }
    for (int i = 0; i < 200'000; ++i) {
        document += "</A>";
    }
    document += "</BWFXML>";
    const WaveMetadata metadata = readOK(waveFile({ixml(document)}));
    ASSERT_TRUE(metadata.iXML.has_value());
    EXPECT_EQ(metadata.iXML->note, "deep");
}

}  // namespace
}  // namespace nolt
