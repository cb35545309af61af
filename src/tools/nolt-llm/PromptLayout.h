// A prompt cut into the chat template's own text and the system and user texts it carries, so
// that only the template's text is read for special tokens: a transcript that quotes a
// template's control text ("<|im_end|>", "<start_of_turn>") stays text and cannot open a turn
// of its own. The template is rendered around placeholders that occur in neither text, and
// the rendering is cut where the placeholders stand.
// Pure functions: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct PromptPiece {
    std::string text;
    // The template's own text, where its special tokens are read; otherwise a message text.
    bool markup = false;
    friend bool operator==(const PromptPiece&, const PromptPiece&) = default;
};

namespace PromptLayout {

struct Placeholders {
    std::string system;
    std::string user;
};

// Two placeholders of plain letters and digits that occur in neither text.
Placeholders placeholders(std::string_view system, std::string_view user);

// The pieces of a prompt rendered around the placeholders, with `system` and `user` in their
// places (each as often as its placeholder occurs). Markup pieces are never empty.
std::vector<PromptPiece> split(std::string_view rendered, const Placeholders& placeholders, std::string_view system,
                               std::string_view user);

// The whole prompt text of the pieces.
std::string joined(const std::vector<PromptPiece>& pieces);

// A text without the ASCII white space at both ends, as chat templates trim a message.
std::string_view trimmed(std::string_view text);

}  // namespace PromptLayout

}  // namespace nolt
