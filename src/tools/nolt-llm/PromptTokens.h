// Tokenizes a prompt made of PromptPieces the way llama.cpp tokenizes a whole prompt with
// special tokens parsed (the vocabulary's beginning token, the template's control tokens, the
// text between them in runs), except that control tokens are read only in the template's
// markup: the same control text inside a message text is tokenized as plain text. A prompt
// without such text in its messages gets exactly the tokens of the one-piece tokenization.
//
// Pure functions over a loaded vocabulary: any thread, while the vocabulary lives.
#pragma once

#include "tools/nolt-llm/PromptLayout.h"

#include <llama.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace nolt::PromptTokens {

// The most bytes of text that one token of the vocabulary stands for: a text of N bytes has
// at least N divided by this many tokens.
size_t longestToken(const llama_vocab* vocab);

// The tokens of the prompt, or none when their count does not fit in 32 bits.
std::optional<std::vector<llama_token>> tokenize(const llama_vocab* vocab, const std::vector<PromptPiece>& pieces);

// The tokens of one text with llama.cpp's own rules, or none past 32 bits.
std::optional<std::vector<llama_token>> tokenizeText(const llama_vocab* vocab, std::string_view text, bool addSpecial,
                                                     bool parseSpecial);

}  // namespace nolt::PromptTokens
