/*
 * Answers both requests alike, whatever the locale: the shared state is set to unavailable before
 * the call returns.
 */
#include "app/speech/SystemSpeechModel.h"

namespace nolt {

void SystemSpeechModel::prepare(const std::string&) {
    state.set(SystemSpeechModelState::of(SystemSpeechModelState::Kind::unavailable));
}

void SystemSpeechModel::refresh(const std::string&) {
    state.set(SystemSpeechModelState::of(SystemSpeechModelState::Kind::unavailable));
}

}  // namespace nolt
