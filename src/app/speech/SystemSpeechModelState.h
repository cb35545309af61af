// The state of the system speech analyzer's language model, as every screen that offers the
// analyzer shows it (message()). Linux has no speech analyzer, so the model this app keeps
// (SystemSpeechModel) only ever reaches `unavailable`; the other cases stand for the states the
// screens are written against. A plain value.
#pragma once

#include <string>

namespace nolt {

struct SystemSpeechModelState {
    enum class Kind {
        unknown,        // not looked at yet
        checking,       // a check or a preparation is running
        ready,          // the model for the language is installed
        needsDownload,  // the model must be downloaded once
        downloading,    // see `fraction`
        unsupported,    // no model for `identifier`
        unavailable,    // the system has no speech analyzer
        failed,         // checking or downloading failed; see `offline`
    };

    Kind kind = Kind::unknown;
    // Completed share of a download, 0 to 1.
    double fraction = 0;
    // The language or locale identifier without a model.
    std::string identifier;
    bool offline = false;

    static SystemSpeechModelState of(Kind kind) { return SystemSpeechModelState{kind}; }
    static SystemSpeechModelState downloading(double fraction) {
        return SystemSpeechModelState{Kind::downloading, fraction};
    }
    static SystemSpeechModelState unsupported(std::string identifier) {
        return SystemSpeechModelState{Kind::unsupported, 0, std::move(identifier)};
    }
    static SystemSpeechModelState failed(bool offline) { return SystemSpeechModelState{Kind::failed, 0, {}, offline}; }

    // The sentence shown for the state; a language is named in the user's current locale, or
    // by its identifier when the locale has no name for it.
    std::string message() const;

    bool operator==(const SystemSpeechModelState&) const = default;
};

}  // namespace nolt
