// Which transcription languages each engine on this machine offers, for the language pickers.
// A stored language that the current engine does not offer is shown as automatic (`supported`).
// Automatic itself is never in a list; callers offer it separately.
//
// The two Whisper lists are built once per process on first use, from any thread, and only
// read afterwards; the v3 list is sorted by display name in the locale current at that moment.
#pragma once

#include "core/model/AIProvider.h"
#include "core/model/TranscriptionLanguage.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::TranscriptionLanguageCatalog {

// The one language of the Whisper v2 model: "en".
const std::vector<TranscriptionLanguage>& whisperV2();
// The 25 languages of the Whisper v3 model.
const std::vector<TranscriptionLanguage>& whisperV3();

// The languages offered for `provider` and `model`, in display order: the system recognizers'
// list for onDevice and systemSpeechAnalyzer (from `systemLocales`), whisperV2 for whisper with the
// model "v2" in any letter case and whisperV3 for any other whisper model, and none for every
// other provider.
std::vector<TranscriptionLanguage> options(AIProvider provider, std::string_view model,
                                           std::span<const std::string> systemLocales, std::string_view locale);

// The languages of the system recognizers' locale identifiers: each parsed (those that do not
// parse, or parse as automatic, are skipped), each kept once, sorted by display name in
// `locale` ignoring letter case.
std::vector<TranscriptionLanguage> systemSpeech(std::span<const std::string> supportedLocales, std::string_view locale);

// `language` when `list` holds an equal one, otherwise automatic.
TranscriptionLanguage supported(const TranscriptionLanguage& language, std::span<const TranscriptionLanguage> list);

}  // namespace nolt::TranscriptionLanguageCatalog
