/*
 * Answers both preparing and refreshing with the unavailable state, whatever string is passed in.
 */
#include "app/speech/AppleSpeechModel.h"

namespace nolt {

void AppleSpeechModel::prepare(const std::string&) {
    state.set(AppleSpeechModelState::of(AppleSpeechModelState::Kind::unavailable));
}

void AppleSpeechModel::refresh(const std::string&) {
    state.set(AppleSpeechModelState::of(AppleSpeechModelState::Kind::unavailable));
}

}  // namespace nolt
