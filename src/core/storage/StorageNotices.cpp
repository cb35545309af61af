/*
 * Formats the sentences about library documents and interrupted imports, each from its arguments
 * alone. Meeting titles go through OutsideText::isolated() before they enter a sentence, while
 * file names, folders and notices are inserted as given. aboutMeeting() puts the meeting in front
 * of a notice that is already worded.
 */
#include "core/storage/StorageNotices.h"

#include <fmt/format.h>
#include "core/text/OutsideText.h"

namespace nolt::StorageNotices {

std::string restored(std::string_view fileName) {
    return fmt::format("Nolt restored a previous copy of {}. Review recent edits.", fileName);
}

std::string unreadable(std::string_view fileName) {
    return fmt::format("Nolt could not read {}. The original file remains on disk; restore it from a backup.",
                       fileName);
}

std::string keptAside(std::string_view fileName, std::string_view keptName) {
    // The file name appears twice, so the placeholders are numbered; fmt does not allow numbered
    // and plain ones in the same format string.
    return fmt::format(
        "Nolt could not read {0}, so it kept that file beside it as {1} and saved your changes in a new "
        "{0}.",
        fileName, keptName);
}

std::string replacedCharacters(std::string_view fileName) {
    return fmt::format(
        "Nolt read {} with some characters it could not read shown as \uFFFD. The file stays as it is until you edit "
        "the meeting; its backup then keeps the original.",
        fileName);
}

std::string importFinished(std::string_view title) {
    return fmt::format("An import was interrupted just before it finished; Nolt added \u201C{}\u201D to the library.",
                       OutsideText::isolated(title));
}

std::string importRecovered(std::string_view title) {
    return fmt::format(
        "An import was interrupted before its meeting was saved; Nolt added its recordings to the library as "
        "\u201C{}\u201D.",
        OutsideText::isolated(title));
}

// The count only chooses the wording and is not shown: 1 gives "the recording it copied" and "it",
// while 3, like any other value, gives "the recordings it copied" and "them".
std::string importAdded(std::string_view title, int count) {
    return fmt::format("An import was interrupted before \u201C{}\u201D listed {}; Nolt added {} to the meeting.",
                       OutsideText::isolated(title),
                       count == 1 ? "the recording it copied" : "the recordings it copied", count == 1 ? "it" : "them");
}

std::string aboutMeeting(std::string_view title, std::string_view folder, std::string_view notice) {
    // An empty title stands for an unknown one; the folder alone then identifies the meeting,
    // which avoids a pair of empty quotation marks.
    if (title.empty()) return fmt::format("The meeting in {}: {}", folder, notice);
    return fmt::format("\u201C{}\u201D in {}: {}", OutsideText::isolated(title), folder, notice);
}

}  // namespace nolt::StorageNotices
