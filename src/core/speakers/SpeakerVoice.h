// Voice keys: the texts that name a detected voice of one recording or a whole recording
// track. Stored speakers claim voices by listing these keys (MeetingSpeaker::voices), and the
// roster uses a key as the identity of a speaker that no stored speaker claims.
//
//   "voice:" + recording UUID (upper case) + ":" + the diarization's speaker id
//   "you"       the user's own microphone, when it holds only the user
//   "room"      the microphone, when it records the whole room
//   "others"    the call or system audio
//   "imported"  an imported track without a label
//   "track:" + the label trimmed and lower-cased, for a labelled track of another source
//   "source:" + the source text, for an unlabelled track of an unknown source
//
// Keys compare as exact text. Pure functions; any thread.
#pragma once

#include "core/base/UUID.h"

#include <string>
#include <string_view>

namespace nolt::SpeakerVoice {

inline constexpr std::string_view you = "you";
inline constexpr std::string_view room = "room";
inline constexpr std::string_view others = "others";
inline constexpr std::string_view imported = "imported";

inline constexpr std::string_view voicePrefix = "voice:";
inline constexpr std::string_view trackPrefix = "track:";
inline constexpr std::string_view sourcePrefix = "source:";

// "voice:" + the recording's upper-case UUID text + ":" + `speaker` unchanged.
std::string voice(const UUID& artifact, std::string_view speaker);

// What every voice key of one recording starts with: "voice:" + its UUID text + ":".
std::string voicesOf(const UUID& artifact);

// "track:" + `label` trimmed of white space and line breaks, lower-cased.
std::string track(std::string_view label);

}  // namespace nolt::SpeakerVoice
