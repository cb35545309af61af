// Writes the generated library of the window benchmark into a folder, for the end-to-end run of
// the whole app on a large library.
//   test_e2e_library_writer <library folder> <recording> <meetings>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "support/GeneratedLibrary.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <library folder> <recording> <meetings>\n", argv[0]);
        return 2;
    }
    try {
        nolt::bench::writeGeneratedLibrary(argv[1], argv[2], std::atoi(argv[3]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
    return 0;
}
