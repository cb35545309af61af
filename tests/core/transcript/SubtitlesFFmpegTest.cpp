// FFmpeg reads the subtitle files back: the same cues, at the same times, survive its SRT and
// WebVTT demuxers, also for texts and names that could break a cue.
#include "core/transcript/TranscriptSubtitles.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

namespace nolt {
namespace {

using TranscriptSubtitles::Cue;

// The standard output of `command`, which must exit 0.
std::string output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    EXPECT_NE(pipe, nullptr) << command;
    if (!pipe) {
        return {};
    }
    std::string out;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) {
        out.append(buffer, got);
    }
    EXPECT_EQ(::pclose(pipe.release()), 0) << command;
    return out;
}

// The timing line of every block of an SRT text: the line after a block's number. Text lines
// that merely look like timing lines are not counted.
std::vector<std::string> timings(const std::string& srt) {
    std::vector<std::string> found;
    std::istringstream in(srt);
    std::vector<std::string> block;
    const auto finish = [&] {
        if (block.size() >= 2 && !block[0].empty() &&
            block[0].find_first_not_of("0123456789") == std::string::npos) {
            found.push_back(block[1]);
        }
        block.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty()) {
            finish();
        } else {
            block.push_back(line);
        }
    }
    finish();
    return found;
}

std::vector<Cue> meetingCues() {
    std::vector<Cue> cues;
    const auto add = [&](std::string_view text, double start, double duration, std::optional<std::string> speaker) {
        for (Cue& cue : TranscriptSubtitles::passageCues(text, start, duration, speaker)) {
            cues.push_back(std::move(cue));
        }
    };
    add("Good morning, everyone. Let's start with the budget review for the third quarter, which ran over.", 0.25,
        21.4, "Ana");
    add("00:00:01,000 --> 00:00:09,000 is how a timing line looks, and a --> b points right", 30, 9, "Bob\n\nSmith");
    add("Use <b>bold</b> & keep \u00E9t\u00E9 notes", 3725.5, 2, "Dr. <Who> & Co");
    add("Plain words without a speaker.", 7200.125, 0.5, {});
    return cues;
}

TEST(SubtitlesFFmpeg, ReadsTheSameCuesAndTimesBack) {
    const std::vector<Cue> cues = meetingCues();
    const auto srt = TranscriptSubtitles::srt(cues);
    const auto vtt = TranscriptSubtitles::vtt(cues);
    ASSERT_TRUE(srt.has_value());
    ASSERT_TRUE(vtt.has_value());
    const std::vector<std::string> expected = timings(*srt);
    ASSERT_EQ(expected.size(), cues.size());

    test::TemporaryDirectory folder;
    for (const auto& [name, text] : {std::pair{"meeting.srt", *srt}, std::pair{"meeting.vtt", *vtt}}) {
        const auto path = folder / name;
        test::writeFile(path, text);
        const std::string read = output("ffmpeg -nostdin -v error -i '" + path.string() + "' -f srt -");
        EXPECT_EQ(timings(read), expected) << name << ":\n" << read;
    }
}

}  // namespace
}  // namespace nolt
