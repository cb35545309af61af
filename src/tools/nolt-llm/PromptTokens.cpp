#include "tools/nolt-llm/PromptTokens.h"

#include "tools/nolt-llm/EngineRules.h"

#include <climits>
#include <cstring>
#include <string>

namespace nolt::PromptTokens {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The tokens that split a prompt into runs: control tokens, and the unknown token, which
// llama.cpp likewise reads only where special tokens are parsed.
bool isControl(const llama_vocab* vocab, llama_token token) {
    return (llama_vocab_get_attr(vocab, token) & (LLAMA_TOKEN_ATTR_CONTROL | LLAMA_TOKEN_ATTR_UNKNOWN)) != 0;
}

// Gathers the prompt's tokens: runs of text between control tokens are tokenized as one text
// each, as llama.cpp does with the fragments of a whole prompt, and the blanks that a control
// token strips from its neighbours (its lstrip and rstrip attributes) are dropped the same way.
class Assembly {
public:
    explicit Assembly(const llama_vocab* vocab) : vocab_(vocab) {}

    void text(std::string_view text) {
        if (stripLeading_) {
            size_t blanks = 0;
            while (blanks < text.size() && isBlank(text[blanks])) {
                ++blanks;
            }
            text.remove_prefix(blanks);
            stripLeading_ = text.empty();
        }
        run_ += text;
    }

    bool control(llama_token token) {
        const llama_token_attr attributes = llama_vocab_get_attr(vocab_, token);
        if ((attributes & LLAMA_TOKEN_ATTR_LSTRIP) != 0) {
            while (!run_.empty() && isBlank(run_.back())) {
                run_.pop_back();
            }
        }
        if (!flush()) {
            return false;
        }
        tokens_.push_back(token);
        stripLeading_ = (attributes & LLAMA_TOKEN_ATTR_RSTRIP) != 0;
        return true;
    }

    bool flush() {
        if (run_.empty()) {
            return true;
        }
        const std::optional<std::vector<llama_token>> tokens = tokenizeText(vocab_, run_, false, false);
        run_.clear();
        if (!tokens || tokens_.size() + tokens->size() > static_cast<size_t>(INT32_MAX)) {
            return false;
        }
        tokens_.insert(tokens_.end(), tokens->begin(), tokens->end());
        return true;
    }

    std::vector<llama_token>& tokens() { return tokens_; }

private:
    const llama_vocab* vocab_;
    std::string run_;
    bool stripLeading_ = false;
    std::vector<llama_token> tokens_;
};

// Adds one piece of the template's markup: its control tokens stand as tokens, the text
// around them joins the runs.
bool addMarkup(Assembly& assembly, const llama_vocab* vocab, std::string_view markup) {
    const std::optional<std::vector<llama_token>> probe = tokenizeText(vocab, markup, false, true);
    if (!probe) {
        return false;
    }
    size_t at = 0;
    for (const llama_token token : *probe) {
        if (!isControl(vocab, token)) {
            continue;
        }
        const char* text = llama_vocab_get_text(vocab, token);
        const size_t found = text != nullptr ? markup.find(text, at) : std::string_view::npos;
        if (found == std::string_view::npos) {
            continue;
        }
        assembly.text(markup.substr(at, found - at));
        if (!assembly.control(token)) {
            return false;
        }
        at = found + std::strlen(text);
    }
    assembly.text(markup.substr(at));
    return true;
}

}  // namespace

size_t longestToken(const llama_vocab* vocab) {
    size_t longest = 1;
    const int32_t count = llama_vocab_n_tokens(vocab);
    for (llama_token token = 0; token < count; ++token) {
        // The stored text is never shorter than the bytes it stands for (white space and bytes
        // are stored escaped).
        if (const char* text = llama_vocab_get_text(vocab, token); text != nullptr) {
            longest = std::max(longest, std::strlen(text));
        }
    }
    return longest;
}

std::optional<std::vector<llama_token>> tokenizeText(const llama_vocab* vocab, std::string_view text, bool addSpecial,
                                                     bool parseSpecial) {
    if (text.size() > static_cast<size_t>(INT32_MAX) - 16) {
        return std::nullopt;
    }
    const auto length = static_cast<int32_t>(text.size());
    std::vector<llama_token> tokens(text.size() + 16);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const EngineRules::TokenizeOutcome outcome = EngineRules::tokenizeOutcome(llama_tokenize(
            vocab, text.data(), length, tokens.data(), static_cast<int32_t>(tokens.size()), addSpecial, parseSpecial));
        if (outcome.overflow) {
            return std::nullopt;
        }
        if (outcome.retryWith == 0) {
            tokens.resize(static_cast<size_t>(outcome.tokens));
            return tokens;
        }
        tokens.resize(static_cast<size_t>(outcome.retryWith));
    }
    // The exact size llama.cpp asked for was still too small: nothing sensible is left to read.
    return std::vector<llama_token>();
}

std::optional<std::vector<llama_token>> tokenize(const llama_vocab* vocab, const std::vector<PromptPiece>& pieces) {
    Assembly assembly(vocab);
    if (llama_vocab_get_add_bos(vocab)) {
        assembly.tokens().push_back(llama_vocab_bos(vocab));
    }
    for (const PromptPiece& piece : pieces) {
        if (!piece.markup) {
            assembly.text(piece.text);
        } else if (!addMarkup(assembly, vocab, piece.text)) {
            return std::nullopt;
        }
    }
    if (!assembly.flush()) {
        return std::nullopt;
    }
    if (llama_vocab_get_add_eos(vocab)) {
        assembly.tokens().push_back(llama_vocab_eos(vocab));
    }
    return std::move(assembly.tokens());
}

}  // namespace nolt::PromptTokens
