// FFmpeg reads the subtitle files back: the same cues, at the same times, survive its SRT and
// WebVTT demuxers, also for texts and names that could break a cue.
#include "core/transcript/TranscriptSubtitles.h"

#include "TranscriptTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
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
        if (block.size() >= 2 && !block[0].empty() && block[0].find_first_not_of("0123456789") == std::string::npos) {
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

// A meeting of two tracks whose texts and speaker names hold what could break a cue.
struct SubtitledMeeting {
    Meeting meeting;
    std::map<UUID, std::string> names;

    SubtitledMeeting() {
        const AudioArtifact mic = test::recording(AudioArtifact::Source::microphone, 0, 0.0);
        const AudioArtifact call = test::recording(AudioArtifact::Source::system, 0, 3600.0);
        meeting = test::meetingWith({mic, call});
        add(mic, 0.25, 21.65,
            "Good morning, everyone. Let's start with the budget review for the third quarter, which ran over.", "Ana");
        add(mic, 30, 39, "00:00:01,000 --> 00:00:09,000 is how a timing line looks, and a --> b points right",
            "Bob\n\nSmith");
        add(call, 125.5, 127.5, "Use <b>bold</b> & keep \u00E9t\u00E9 notes", "Dr. <Who> & Co");
        add(call, 3600.125, 3600.125, "Plain words without a speaker.", {});
    }

    void add(const AudioArtifact& artifact, double start, double end, std::string text,
             std::optional<std::string> speaker) {
        meeting.transcriptSegments.push_back(test::passage(artifact, start, end, std::move(text)));
        if (speaker) {
            names[meeting.transcriptSegments.back().id] = *speaker;
        }
    }

    TranscriptSubtitles::SpeakerName speakerName() const {
        return [this](const UUID& id) -> std::optional<std::string> {
            const auto found = names.find(id);
            return found == names.end() ? std::nullopt : std::optional(found->second);
        };
    }
};

TEST(SubtitlesFFmpeg, ReadsTheSameCuesAndTimesBack) {
    const SubtitledMeeting subject;
    const std::vector<Cue> cues = TranscriptSubtitles::cues(subject.meeting, subject.speakerName());
    const auto srt = TranscriptSubtitles::srt(subject.meeting, subject.speakerName());
    const auto vtt = TranscriptSubtitles::vtt(subject.meeting, subject.speakerName());
    ASSERT_TRUE(srt.has_value());
    ASSERT_TRUE(vtt.has_value());
    const std::vector<std::string> expected = timings(*srt);
    ASSERT_EQ(expected.size(), cues.size());
    ASSERT_GT(cues.size(), 5u);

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
