// What the speakers section of a meeting's transcript shows, worked out from the meeting, its
// roster and the state of Find speakers: the find button (its title, help and whether it may
// run), the running analysis with its progress, this meeting's analysis error, the count of
// passages whose speaker is uncertain, one row per roster speaker (colour, name, counts and the
// entries of its options menu) and the closing footnote. Every edit goes through the app's
// direct speaker actions; this only says what is offered.
//
// Pure: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/speakers/SpeakerAnalysisProgress.h"
#include "core/model/Meeting.h"
#include "core/speakers/SpeakerRoster.h"

namespace nolt {

struct SpeakersPanel {
    struct Inputs {
        const Meeting& meeting;
        const SpeakerRoster& roster;
        // Find speakers runs for this meeting.
        bool running = false;
        std::optional<SpeakerAnalysisProgress> progress;
        // The analysis error, already narrowed to this meeting.
        std::optional<std::string> error;
        // Find speakers has a recording of this meeting to read.
        bool hasCandidates = false;
        // Another long operation holds the meeting actions.
        bool actionBlocked = false;
        // The transcript's speaker filter.
        std::optional<std::string> filter;
    };

    struct Target {
        std::string speakerID;
        std::string name;
        bool operator==(const Target&) const = default;
    };

    struct Row {
        std::string speakerID;
        std::string name;
        std::string nameHelp;
        // Shown beside an unnamed speaker that is not the person.
        bool showsPencil = false;
        std::string countText;
        std::string optionsLabel;
        // "Name…" or "Set your name…".
        std::string nameEntry;
        // "Show only <name>" or "Show all passages".
        std::string filterEntry;
        bool filtered = false;
        std::optional<int> colorIndex;
        // "Same person as…": the other speakers, in roster order.
        std::vector<Target> mergeTargets;
        bool canSeparate = false;
        bool canClearName = false;
        bool operator==(const Row&) const = default;
    };

    bool showsFind = false;
    std::string findTitle;
    std::string findHelp;
    bool findEnabled = false;
    bool running = false;
    std::optional<double> fraction;
    std::string progressMessage;
    std::optional<std::string> error;
    // "Speaker unassigned in 3 passages"; none when every passage is certain.
    std::optional<std::string> uncertainText;
    bool showsReview = false;
    std::vector<Row> rows;
    std::optional<std::string> footnote;

    bool operator==(const SpeakersPanel&) const = default;

    static SpeakersPanel build(const Inputs& inputs);
    // "1 passage", "2 unassigned · 12 passages", "2 unassigned".
    static std::string countText(const SpeakerRoster::Speaker& speaker);

    static constexpr std::string_view uncertainHelp =
        "This counts transcript passages, not people. Nolt has not confirmed who spoke in these passages.";
    static constexpr std::string_view reviewHelp =
        "Review passages grouped by voice, assign selected passages together, or correct a single passage.";
    static constexpr std::string_view cancelHelp =
        "Stop after the current step. Recordings already finished keep their speakers.";
    static constexpr std::string_view finding = "Finding speakers\u2026";
    static constexpr std::string_view stopping = "Stopping\u2026";
};

}  // namespace nolt
