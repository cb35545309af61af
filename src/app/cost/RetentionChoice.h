// The retention picker of the Settings window's Privacy tab: which of "Keep forever", "Delete
// some days after notes" and "Delete after notes are written" a policy reads as (a mode of a
// newer version reads as the first), the policy each entry and each day count makes, the
// captions, and the warning of what saving a new day count would delete from the library.
// Pure functions; any thread.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/model/AudioRetentionPolicy.h"
#include "core/model/Meeting.h"

namespace nolt::RetentionChoice {

enum class Choice { keep, days, afterProcessing };

inline constexpr std::array<std::string_view, 3> titles{"Keep forever", "Delete some days after notes",
                                                        "Delete after notes are written"};
inline constexpr std::int64_t defaultDays = 30;

inline constexpr std::string_view caption =
    "Only audio files are deleted; notes, transcripts and attachments stay. Nolt never deletes a recording that is "
    "untranscribed, had no detected speech, backs a statement you confirmed, is linked to a material or photo, or "
    "belongs to a meeting set to keep its audio. The days count from when notes were last written, edited or "
    "reviewed. Keeping audio lets you replay and confirm what was said.";
inline constexpr std::string_view afterProcessingCaption =
    "Applies to each meeting as its notes are written. Recordings you already have are kept; delete them in "
    "Settings → Storage → Manage storage.";

Choice of(const AudioRetentionPolicy& policy);
// The draft's day count is kept when "days" is chosen again; 30 when it has none.
AudioRetentionPolicy policy(Choice choice, const AudioRetentionPolicy& draft);
// The day count the "Delete audio after" picker shows.
std::int64_t days(const AudioRetentionPolicy& draft);

// "Saving this setting will delete 5 recordings from 3 meetings on the next check…", only for
// a day count that differs from the saved policy and would delete something. Over the store's
// shared meetings, none copied.
std::optional<std::string> preview(const AudioRetentionPolicy& draft, const AudioRetentionPolicy& saved,
                                   std::span<const std::shared_ptr<const Meeting>> meetings, Timestamp now);

}  // namespace nolt::RetentionChoice
