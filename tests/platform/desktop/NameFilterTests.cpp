// A name filter read from the app's text, and the name a save panel answers under it: the chosen
// filter's extension added to a name typed without one, as GTK's and KDE's panels do.
#include <gtest/gtest.h>

#include "platform/desktop/NameFilter.h"

namespace nolt {
namespace {

TEST(NameFilterTest, ReadsTheNameAndThePatterns) {
    struct Case {
        std::string text;
        NameFilter read;
    };
    const std::vector<Case> cases{
        {"PDF document (*.pdf)", {"PDF document", {"*.pdf"}}},
        {"Audio (*.m4a *.wav)", {"Audio", {"*.m4a", "*.wav"}}},
        {"  Word (.docx) (*.docx)  ", {"Word (.docx)", {"*.docx"}}},
        {"*.md", {"*.md", {"*.md"}}},
        {"(*.srt)", {"(*.srt)", {"*.srt"}}},
        {"All files (*)", {"All files", {"*"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(NameFilter::parse(c.text), c.read) << c.text;
}

TEST(NameFilterTest, ASavedNameTakesTheChosenFiltersExtensionUnlessItHasOne) {
    struct Case {
        std::string filter;
        std::string typed;
        std::string saved;
    };
    const std::vector<Case> cases{
        {"PDF document (*.pdf)", "/home/a/Budget", "/home/a/Budget.pdf"},
        {"PDF document (*.pdf)", "/home/a/Budget.pdf", "/home/a/Budget.pdf"},
        {"PDF document (*.pdf)", "/home/a/Budget.PDF", "/home/a/Budget.PDF"},
        {"PDF document (*.pdf)", "/home/a/Budget.", "/home/a/Budget.pdf"},
        // Another extension is part of the name, as the panels of the desktop take it.
        {"PDF document (*.pdf)", "/home/a/Minutes v1.2", "/home/a/Minutes v1.2.pdf"},
        {"PDF document (*.pdf)", "/home/a/notes.docx", "/home/a/notes.docx.pdf"},
        // Any of the filter's extensions counts; the first is added.
        {"Subtitles (*.srt *.sub)", "/tmp/call.sub", "/tmp/call.sub"},
        {"Subtitles (*.srt *.sub)", "/tmp/call", "/tmp/call.srt"},
        {"Archive (*.tar.gz)", "/tmp/backup", "/tmp/backup.tar.gz"},
        {"Archive (*.tar.gz)", "/tmp/backup.tar.gz", "/tmp/backup.tar.gz"},
        {"*.md", "/tmp/Weekly sync", "/tmp/Weekly sync.md"},
        {"Café notes (*.md)", "/tmp/Café", "/tmp/Café.md"},
        // No plain extension to add.
        {"All files (*)", "/tmp/Budget", "/tmp/Budget"},
        {"Recordings (*.m4?)", "/tmp/Budget", "/tmp/Budget"},
        {"PDF document (*.pdf)", "/tmp/", "/tmp/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameFilter::parse(c.filter).savedPath(c.typed), std::filesystem::path(c.saved))
            << c.filter << " / " << c.typed;
    }
}

}  // namespace
}  // namespace nolt
