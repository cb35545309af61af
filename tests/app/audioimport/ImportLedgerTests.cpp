// The import ledger file as earlier and later versions of the app leave it: a top-level map it
// lacks, or holds as null, reads as empty rather than losing the other maps.
#include "app/audioimport/ImportLedger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/PosixFileSystem.h"
#include "support/TestSupport.h"

namespace nolt::test {
namespace {

constexpr std::string_view kHash = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// Gives the "entries" member without the enclosing braces, so each caller can set it alone or
// between other top-level keys. The hash is both the key of the entry and its sha256.
std::string entries() {
    return std::string(R"("entries":{")") + std::string(kHash) + R"(":{"sha256":")" + std::string(kHash) +
           R"(","meetingID":"0E0C5B43-9F31-4C52-9D4E-3D9E1C7A0B11","originalName":"Talk.m4a","importedAt":7.5e8,"via":"drop"}})";
}

TEST(ImportLedger, AMapThatIsMissingOrNullReadsAsEmptyAndTheRestIsKept) {
    // Three shapes of file: the other keys absent, the other keys null, and a newer version number
    // with an empty map beside an absent one.
    const std::vector<std::string> files{
        "{" + entries() + "}",
        R"({"schemaVersion":null,)" + entries() + R"(,"knownFiles":null,"captureImports":null})",
        R"({"schemaVersion":7,)" + entries() + R"(,"knownFiles":{}})",
    };
    TemporaryDirectory folder;
    PosixFileSystem system;
    for (const std::string& text : files) {
        writeFile(folder / "import-ledger.json", text);
        const ImportLedger ledger = ImportLedger::load(folder / "import-ledger.json", system);
        ASSERT_EQ(ledger.entries.size(), 1u) << text;
        EXPECT_EQ(ledger.entries.begin()->second.originalName, "Talk.m4a") << text;
        EXPECT_TRUE(ledger.knownFiles.empty()) << text;
        EXPECT_TRUE(ledger.captureImports.empty()) << text;
        // The expected version comes from the text itself: the third file gives 7, while an absent
        // and a null version both read as 1.
        EXPECT_EQ(ledger.schemaVersion, text.find("\"schemaVersion\":7") != std::string::npos ? 7 : 1) << text;
    }
}

TEST(ImportLedger, AnEmptyObjectIsAnEmptyLedgerAndABrokenEntryEmptiesTheWholeFile) {
    TemporaryDirectory folder;
    PosixFileSystem system;
    writeFile(folder / "import-ledger.json", "{}");
    EXPECT_EQ(ImportLedger::load(folder / "import-ledger.json", system), ImportLedger{});
    std::string broken = "{" + entries() + "}";
    // The six characters are the word and its two quotes, so the file stays well-formed JSON and
    // only the value of "via" is unknown. That one value is enough to empty the ledger, though the
    // hash and the other fields are intact.
    broken.replace(broken.find("\"drop\""), 6, "\"mail\"");
    writeFile(folder / "import-ledger.json", broken);
    EXPECT_EQ(ImportLedger::load(folder / "import-ledger.json", system), ImportLedger{});
}

}  // namespace
}  // namespace nolt::test
