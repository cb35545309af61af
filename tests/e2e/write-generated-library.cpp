// Writes the generated library of the window benchmark into a folder, for the end-to-end run of
// the whole app on a large library. The newest meeting also gets a material, a text file with
// its extracted text and a caption, so that one meeting shows notes, transcript and materials;
// its identifier is printed. The meetings have forty transcript passages each unless told; the
// newest may be told a count of its own, as a meeting of a huge transcript is.
//   test_e2e_library_writer <library folder> <recording> <meetings> [<passages> [<newest's passages>]]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/GeneratedLibrary.h"
#include "support/MeetingGenerator.h"

namespace {

constexpr std::string_view materialText = "Launch checklist\nBilling fix verified by QA\nRelease notes drafted\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: %s <library folder> <recording> <meetings> [<passages> [<newest's passages>]]\n",
                     argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path root = argv[1];
        const int count = std::atoi(argv[3]);
        const std::size_t passages = argc >= 5 ? static_cast<std::size_t>(std::atoi(argv[4])) : 40;
        const std::size_t newestPassages = argc == 6 ? static_cast<std::size_t>(std::atoll(argv[5])) : passages;
        std::optional<nolt::UUID> newest;
        nolt::MeetingAttachment material;
        nolt::bench::writeGeneratedLibrary(
            root, argv[2], count,
            [&](nolt::Meeting& meeting, int index) {
                if (index != count - 1) return;
                if (newestPassages != passages) nolt::bench::MeetingGenerator(31).transcribe(meeting, newestPassages);
                material.displayName = "Launch checklist.txt";
                material.relativePath = "attachments/" + material.id.text() + ".txt";
                material.byteCount = static_cast<std::int64_t>(materialText.size());
                material.extractedText = std::string(materialText);
                material.caption = "From the planning board";
                meeting.attachments.push_back(material);
                newest = meeting.id;
            },
            passages);
        if (!newest) throw std::runtime_error("no meeting was written");
        const std::filesystem::path file =
            nolt::test::MeetingFileWriter(root).meetingFolder(*newest) / material.relativePath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << materialText;
        std::printf("%s\n", newest->text().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
