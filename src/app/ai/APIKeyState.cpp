#include "app/ai/APIKeyState.h"

#include "core/text/OutsideText.h"
#include "core/text/CountText.h"

namespace nolt {

std::string APIKeyState::message() const {
    switch (kind) {
        case Kind::valid:
            if (modelCount < 1) return "Key works.";
            return "Key works. " + CountText::counted(modelCount, "model") + " available.";
        case Kind::invalid:
            return "The provider rejected this key: " + OutsideText::isolated(reason) +
                   " Copy it again from the key page.";
        case Kind::networkError:
            return "Couldn't reach the provider (" + OutsideText::isolated(reason) +
                   "). Check your connection and try again, or save the key anyway.";
        case Kind::providerError:
            return "The provider had a problem (" + OutsideText::isolated(reason) + "). Try again in a minute.";
        case Kind::empty: return "Paste a key to check it.";
        case Kind::unchecked: return "Not checked yet.";
        case Kind::checking: return "Checking the key\u2026";
        case Kind::rateLimited:
            return "Key accepted, but the provider is limiting requests right now. It is saved; notes may wait until "
                   "the limit resets.";
        case Kind::timedOut:
            return "The provider didn't answer within " + CountText::counted(answerSeconds, "second") +
                   ". Try again, or save the key anyway.";
        case Kind::saved: return "Saved in your keyring.";
    }
    return {};
}

}  // namespace nolt
