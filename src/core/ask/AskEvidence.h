// One item retrieved for a library question: a decision, action or note of a meeting's AI
// notes, a transcript passage, a chunk of the person's rough notes or of an attached
// material, with its meeting, its verification state (statements only), an optional passage
// and the relevance its builder gave it. The engine makes them, the ranking orders them, the
// prompt numbers them as sources and the answer resolves citations against them.
//
// `id` identifies the item within one answer: the meeting's upper-case identifier and "|",
// then "|claim|<order>", "claimtext|<hash>" (with "|note" for a note among written-answer
// sources), "rough|<hash>", "passage|<passage id>", "attachment|<name>|<hash>" or
// "|action|<passage id, rough, note or transcript>". A plain value: any thread.
#pragma once

#include "core/ask/AskPassage.h"
#include "core/index/VerificationState.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct AskEvidence {
    class Kind {
    public:
        enum Value { decision, action, note, passage, roughNote, attachment };

        constexpr Kind(Value value) : value_(value) {}

        // "decision", "action", "note", "passage", "rough_note", "attachment"; and back.
        std::string_view rawValue() const;
        static std::optional<Kind> fromRawValue(std::string_view text);

        constexpr Value value() const { return value_; }

        [[nodiscard]] static std::expected<Kind, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const { writer.string(rawValue()); }

        friend constexpr bool operator==(Kind, Kind) = default;

    private:
        Value value_;
    };

    std::string id;
    Kind kind = Kind::note;
    std::optional<VerificationState> state;  // statements only
    // An unverified statement confirmed at an assistant's request, never a person's check.
    bool confirmedByAssistant = false;
    std::string text;
    UUID meetingID;
    std::string meetingTitle;
    Timestamp meetingDate;                   // start, else creation
    std::optional<std::string> templateKey;  // the meeting's note template
    bool isDemo = false;
    std::optional<AskPassage> passage;
    std::optional<std::string> attachmentName;  // attachments only
    double score = 0;

    bool isConfirmed() const { return state == VerificationState::confirmed; }
    bool isStatement() const { return kind == Kind::decision || kind == Kind::action || kind == Kind::note; }
    bool isUnverifiedStatement() const { return isStatement() && !isConfirmed(); }

    bool operator==(const AskEvidence&) const = default;
};

}  // namespace nolt
