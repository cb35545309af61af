// A second process on a library's shared index, for the tests of two processes sharing one
// index file. It opens local/index.sqlite of the library named by its argument, as nolt-mcp
// does, and answers one line per command read from standard input:
//
//   search <text>      "hits <n> <ids...>": the meetings found, sorted by id
//   hammer <n> <text>  searches <n> times; "steady <count>" when every search found the same
//                      number of meetings, else "unsteady <first> <other>"
//   recent <n>         "recent <count>": how many of the <n> newest meetings it listed, as
//                      list_recent_meetings does (the walk stops after <n> rows)
//   sync | rebuild     "done <added> <updated> <removed>"
//   slow <seconds>     "slowed": from now on every file the reader opens waits that long first,
//                      so that a rebuild is still reading when the test interrupts it
//   quit               ends
//
// Failures answer "error <message>".

#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/PosixFileSystem.h"
#include "core/index/LibraryIndex.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using nolt::LibraryIndex;

std::string found(LibraryIndex& index, const std::string& text, std::size_t& count) {
    LibraryIndex::SearchOptions options;
    options.limit = 100000;
    auto hits = index.search(text, options);
    if (!hits) {
        return "error " + hits.error().message();
    }
    std::vector<std::string> ids;
    for (const auto& hit : *hits) {
        ids.push_back(hit.meetingID.text());
    }
    std::ranges::sort(ids);
    count = ids.size();
    std::string line = "hits " + std::to_string(ids.size());
    for (const std::string& id : ids) {
        line += " " + id;
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: nolt-index-peer <library folder>\n";
        return 2;
    }
    nolt::PosixFileSystem posix;
    nolt::FaultInjectingFileSystem files(posix);
    auto opened = LibraryIndex::open(nolt::LibraryReader(argv[1], 0, 0, files), std::nullopt, true);
    if (!opened) {
        std::cout << "error " << opened.error().message() << std::endl;
        return 1;
    }
    LibraryIndex& index = **opened;
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (command == "quit") {
            break;
        }
        if (command == "search") {
            std::size_t count = 0;
            std::cout << found(index, rest, count) << std::endl;
        } else if (command == "hammer") {
            std::istringstream arguments(rest);
            int times = 0;
            arguments >> times;
            std::string text;
            std::getline(arguments >> std::ws, text);
            std::string answer;
            std::size_t first = 0;
            for (int i = 0; i < times && answer.empty(); ++i) {
                std::size_t count = 0;
                const std::string result = found(index, text, count);
                if (result.starts_with("error")) {
                    answer = result;
                } else if (i == 0) {
                    first = count;
                } else if (count != first) {
                    answer = "unsteady " + std::to_string(first) + " " + std::to_string(count);
                }
            }
            std::cout << (answer.empty() ? "steady " + std::to_string(first) : answer) << std::endl;
        } else if (command == "recent") {
            auto recent = index.recentMeetings(std::stoi(rest), std::nullopt, std::nullopt, {}, {}, std::nullopt);
            std::cout << (recent ? "recent " + std::to_string(recent->size()) : "error " + recent.error().message())
                      << std::endl;
        } else if (command == "slow") {
            files.slowDown(nolt::FileOperation::open, std::stod(rest));
            std::cout << "slowed" << std::endl;
        } else if (command == "sync" || command == "rebuild") {
            auto report = command == "sync" ? index.sync() : index.rebuild();
            if (report) {
                std::cout << "done " << report->added << " " << report->updated << " " << report->removed << std::endl;
            } else {
                std::cout << "error " << report.error().message() << std::endl;
            }
        } else {
            std::cout << "error unknown command" << std::endl;
        }
    }
    return 0;
}
