/*
 * Splits a file's stem at underscores, hyphens and spaces, takes a variant word and one
 * transmitter number out of the pieces, and makes what is left a key that the files of one take
 * share. groups() gathers files by that key, then by transmitter, and picks one track for each
 * transmitter, with an enhanced copy as its companion. A key whose files can't be told apart this
 * way gives no group. The stripping functions use the same splitter and word lists, so a word
 * added to a list changes both pairing and titles.
 */
#include "app/audioimport/RecorderPairing.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "core/text/CaseMapping.h"
#include "core/text/ConstantRegex.h"

namespace nolt::RecorderPairing {

namespace {

// Entries must be in lower case, since variantOf() lowercases the token before looking it up.
const std::set<std::string, std::less<>> kOriginalSuffixes = {"ori", "orig", "original", "raw"};
const std::set<std::string, std::less<>> kEnhancedSuffixes = {"enh", "enhanced", "denoise", "denoised", "nr"};

// Matches upper case only, so callers uppercase the token first: "tx01" gives 1, while "TX5" is no
// transmitter.
const Regex& transmitterToken() {
    static const Regex pattern = constantRegex("^(?:TX|MIC|CH|RX|M|T)0?([1-4])$");
    return pattern;
}
const Regex& bareNumber() {
    static const Regex pattern = constantRegex("^0?([1-4])$");
    return pattern;
}
const Regex& letters() {
    static const Regex pattern = constantRegex("^[A-Za-z]{2,8}$");
    return pattern;
}

// Empty pieces are dropped, so "TX1__0031" and "TX1 - 0031" split alike.
std::vector<std::string> tokens(std::string_view name) {
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : name) {
        if (c == '_' || c == '-' || c == ' ') {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

std::optional<Variant> variantOf(std::string_view token) {
    const std::string lower = CaseMapping::lowercased(token);
    if (kOriginalSuffixes.contains(lower)) return Variant::original;
    if (kEnhancedSuffixes.contains(lower)) return Variant::enhanced;
    return std::nullopt;
}

// The transmitter number a whole token gives through `pattern`.
std::optional<int> numberIn(const Regex& pattern, std::string_view token) {
    // Every transmitter token is at most five characters ending in 1 to 4: most tokens are
    // ruled out before the pattern runs.
    if (token.empty() || token.size() > 5 || token.back() < '1' || token.back() > '4') return std::nullopt;
    const std::optional<Regex::Match> match = pattern.firstMatch(token);
    if (!match || !match->group(1)) return std::nullopt;
    return match->group(1)->of(token).back() - '0';
}

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    return fmt::format("{}", fmt::join(pieces, separator));
}

}  // namespace

ParsedName parse(const std::filesystem::path& file) {
    std::vector<std::string> parts = tokens(file.stem().string());
    ParsedName parsed;
    // A stem that is only a variant word, such as "raw", keeps it as its name.
    if (parts.size() >= 2) {
        parsed.variant = variantOf(parts.back());
        if (parsed.variant) parts.pop_back();
    }
    std::vector<std::pair<std::size_t, int>> hits;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        std::optional<int> number = numberIn(transmitterToken(), CaseMapping::uppercased(parts[index]));
        // A bare number counts only as the second of three or more pieces after a short word:
        // "Rec_2_0031" gives 2, but "Rec_2" and "2024_1_0031" give none.
        if (!number && index == 1 && parts.size() >= 3 && letters().matchesWhole(parts[0])) {
            number = numberIn(bareNumber(), parts[index]);
        }
        if (number) hits.emplace_back(index, *number);
    }
    // With two hits, as in "TX1_MIC2", neither is trusted and both stay in the key.
    if (hits.size() == 1) {
        parsed.transmitter = hits.front().second;
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(hits.front().first));
    }
    std::string extension = CaseMapping::lowercased(file.extension().string());
    if (!extension.empty()) extension.erase(0, 1);
    // "TX1_0031_raw.wav" and "TX2_0031.wav" in one folder both end in "/0031.wav" and so meet;
    // another folder or extension keeps files apart.
    parsed.key = file.lexically_normal().parent_path().string() + "/" + CaseMapping::lowercased(joined(parts, "_")) +
                 "." + extension;
    return parsed;
}

std::vector<Group> groups(const std::vector<std::filesystem::path>& files, const Naming& naming) {
    // The map sorts its keys, so this list keeps the order in which each take first appeared.
    std::vector<std::string> keys;
    std::map<std::string, std::vector<std::pair<std::filesystem::path, ParsedName>>> byKey;
    for (const std::filesystem::path& file : files) {
        ParsedName parsed = parse(file);
        auto& members = byKey[parsed.key];
        if (members.empty()) keys.push_back(parsed.key);
        members.emplace_back(file, std::move(parsed));
    }
    std::vector<Group> found;
    for (const std::string& key : keys) {
        const auto& members = byKey[key];
        if (members.size() < 2) continue;
        // By transmitter, an absent one counting as 0.
        std::map<int, std::vector<const std::pair<std::filesystem::path, ParsedName>*>> byTransmitter;
        for (const auto& member : members) byTransmitter[member.second.transmitter.value_or(0)].push_back(&member);
        // A file without a number beside numbered ones could belong to any of them, so the whole
        // take is left out.
        if (byTransmitter.size() >= 2 && byTransmitter.contains(0)) continue;
        Group group;
        bool ambiguous = false;
        for (const auto& [transmitter, takes] : byTransmitter) {
            // A file without a variant word counts as an original. Two files in the same role for
            // one transmitter drop the whole take, not just that transmitter.
            std::vector<const std::filesystem::path*> originals;
            std::vector<const std::filesystem::path*> enhanced;
            for (const auto* take : takes) {
                (take->second.variant == Variant::enhanced ? enhanced : originals).push_back(&take->first);
            }
            if (originals.size() > 1 || enhanced.size() > 1) {
                ambiguous = true;
                break;
            }
            // An enhanced file without its original becomes the track itself, so its audio is
            // still imported.
            const std::filesystem::path& track = originals.empty() ? *enhanced.front() : *originals.front();
            std::optional<std::string> label;
            if (byTransmitter.size() >= 2) label = "Mic " + std::to_string(transmitter);
            group.tracks.push_back({track, label});
            if (!originals.empty() && !enhanced.empty()) group.companions.push_back({*enhanced.front(), track});
        }
        if (ambiguous || group.tracks.size() + group.companions.size() < 2) continue;
        // The map runs in rising order, so the lowest transmitter number names the take.
        group.name = naming(group.tracks.front().url);
        found.push_back(std::move(group));
    }
    return found;
}

std::string strippingTokens(std::string_view name) {
    std::vector<std::string> kept;
    for (std::string& token : tokens(name)) {
        // Variant words go wherever they stand, while parse() reads only the last piece. Bare
        // numbers stay: "Rec_2_0031_raw" becomes "Rec 2 0031".
        if (variantOf(token) || transmitterToken().matchesWhole(CaseMapping::uppercased(token))) continue;
        kept.push_back(std::move(token));
    }
    return joined(kept, " ");
}

std::string strippingVariantSuffix(std::string_view name) {
    std::vector<std::string> parts = tokens(name);
    // Without a variant word the separators survive: "Team_sync" stays as it is, but
    // "Team_sync_raw" becomes "Team sync".
    if (parts.size() < 2 || !variantOf(parts.back())) return std::string(name);
    parts.pop_back();
    return joined(parts, " ");
}

}  // namespace nolt::RecorderPairing
