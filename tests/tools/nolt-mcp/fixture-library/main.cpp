// Writes the fixture library that nolt-mcp is driven against, with the core's meeting writer:
// a meeting with notes, statements (one confirmed), passages, a tag and a folder; a second
// meeting; and a demo meeting that must stay hidden. Prints the ids the clients need as JSON.
//   nolt-mcp-fixture-library <library folder>
#include "../../../core/assistant/AssistantTestLibrary.h"

#include "core/notes/NoteDocument.h"

#include <fmt/format.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: nolt-mcp-fixture-library <library folder>\n", stderr);
        return 64;
    }
    using nolt::test::AssistantTestLibrary;
    const AssistantTestLibrary library{std::filesystem::path(argv[1])};
    const nolt::UUID folder = nolt::UUID::random();
    library.writeFolders({{folder, "Projects"}});

    nolt::Meeting launch = AssistantTestLibrary::meeting("Launch review", nolt::Timestamp(800'000'000));
    launch.startedAt = launch.createdAt;
    launch.endedAt = launch.createdAt + 1800;
    launch.setTags({"launch"});
    launch.folderID = folder;
    const nolt::UUID opening = AssistantTestLibrary::addPassage(launch, "Let us review the launch plan.", 5);
    const nolt::UUID date = AssistantTestLibrary::addPassage(launch, "We ship the beta on the first of May.", 42);
    AssistantTestLibrary::addPassage(launch, "Marketing needs the screenshots by Friday.", 95, "system");
    launch.enhancedNotes =
        "## Decisions\n- Ship the beta on May 1\n\n## Action items\n"
        "- Send screenshots to marketing by Friday";
    launch.roughNotes = "beta May 1";
    const std::string key = nolt::NoteDocument(launch.enhancedNotes).claims().front().key;
    launch.evidenceLinks.push_back(
        nolt::EvidenceLink{.claimKey = key, .segmentID = date, .confirmedAt = launch.createdAt});
    library.write(launch);

    nolt::Meeting standup = AssistantTestLibrary::meeting("Weekly standup", nolt::Timestamp(799'000'000));
    AssistantTestLibrary::addPassage(standup, "Nothing blocks the launch.", 3);
    library.write(standup);

    nolt::Meeting demo = AssistantTestLibrary::meeting("Product launch sync (demo)", nolt::Timestamp(801'000'000));
    demo.audio.front().relativePath = "demo-product-launch-sync.m4a";
    AssistantTestLibrary::addPassage(demo, "The launch demo passage.", 1);
    library.write(demo);

    std::printf("%s\n", fmt::format(R"({{"launch":"{}","standup":"{}","demo":"{}","opening":"{}","date":"{}"}})",
                                    launch.id.text(), standup.id.text(), demo.id.text(), opening.text(), date.text())
                            .c_str());
    return 0;
}
