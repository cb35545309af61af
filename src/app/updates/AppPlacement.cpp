/*
 * Orders two build strings and words the question asked before a copy is replaced. The comparison
 * walks both strings in step, taking a run of digits as one number, and its result selects between
 * a downgrade warning and the ordinary question. Both texts show the folder with the home
 * directory shortened.
 */
#include "app/updates/AppPlacement.h"

namespace nolt::AppPlacement {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// <0, 0, >0 as `a` orders before, with or after `b`.
int numericCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            std::string_view runA = a.substr(i, endA - i);
            std::string_view runB = b.substr(j, endB - j);
            while (runA.size() > 1 && runA.front() == '0') runA.remove_prefix(1);
            while (runB.size() > 1 && runB.front() == '0') runB.remove_prefix(1);
            // With leading zeros gone, the longer run is the larger number, so nothing is
            // converted to an integer and no length can overflow. "007" against "12" becomes "7"
            // against "12" and orders before it.
            if (runA.size() != runB.size()) return runA.size() < runB.size() ? -1 : 1;
            // Runs of equal length order as text just as they do as numbers. Equal runs go on to
            // whatever follows, so "1.07" and "1.7" count as the same build.
            if (const int order = runA.compare(runB); order != 0) return order;
            i = endA;
            j = endB;
            continue;
        }
        // The bytes are compared as unsigned, so that those above 127 order after ASCII whether or
        // not the platform's char is signed.
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i;
        ++j;
    }
    // Everything up to here matched, so the string with something left orders last: "1.2.1" comes
    // after "1.2".
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string abbreviated(std::string_view path, std::string_view home) {
    while (home.size() > 1 && home.ends_with('/')) home.remove_suffix(1);
    // The match must end at a path separator or at the end of the path. With the home "/home/me",
    // "/home/me/Apps" becomes "~/Apps", but "/home/media" stays as it is.
    if (!home.empty() && path.starts_with(home) && (path.size() == home.size() || path[home.size()] == '/')) {
        return "~" + std::string(path.substr(home.size()));
    }
    return std::string(path);
}

}  // namespace

BuildComparison compareBuilds(const std::optional<std::string>& installed, const std::optional<std::string>& incoming) {
    if (!installed || !incoming || installed->empty() || incoming->empty()) return BuildComparison::unknown;
    // The incoming build is the first argument, so a negative order means that the installed one
    // is newer.
    const int order = numericCompare(*incoming, *installed);
    if (order < 0) return BuildComparison::installedNewer;
    if (order == 0) return BuildComparison::sameBuild;
    return BuildComparison::incomingNewer;
}

ReplacePrompt replacePrompt(std::string_view folder, std::string_view home, const BundleVersion& installed,
                            const BundleVersion& incoming) {
    const std::string place = abbreviated(folder, home);
    // Only a build known to be older gets the warning; the same build, a newer one and an unknown
    // one share the ordinary question. The first button keeps the installed copy here but replaces
    // it in the other prompt, so a button's index means nothing without isDowngrade.
    if (compareBuilds(installed.build, incoming.build) == BuildComparison::installedNewer) {
        return ReplacePrompt{"Replace a newer Nolt with an older one?",
                             place + " already has Nolt " + installed.display() +
                                 ", which is newer than this copy, Nolt " + incoming.display() +
                                 ". Replacing it installs the older version and puts the newer one in the Trash. Your "
                                 "meetings are not affected.",
                             {"Keep Newer Version", "Replace with Older"},
                             true};
    }
    return ReplacePrompt{"Replace the Nolt in Applications?",
                         place + " already has Nolt " + installed.display() + ". Replace it with this copy, Nolt " +
                             incoming.display() +
                             "? Once this copy is in place, the old one goes to the Trash. Your meetings are not "
                             "affected.",
                         {"Replace", "Cancel"},
                         false};
}

}  // namespace nolt::AppPlacement
