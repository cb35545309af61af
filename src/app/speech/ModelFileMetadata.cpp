/*
 * Finds the SHA-256 and size that a model host publishes for one file, starting from the file's
 * download address. fetch() drives it: an address naming a branch is first turned into one naming
 * a commit, by branch(), a request and commitOf(); then listing() and a further request give
 * read() the JSON it searches. That order is needed because listing() refuses a revision that is
 * not a commit. Failures travel back as finished sentences for the person, and no state is kept
 * between calls.
 */
#include "app/speech/ModelFileMetadata.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"

namespace nolt {

namespace {

constexpr std::string_view kUnpublished =
    "The model host doesn't publish a checksum for this file, so Nolt can't check "
    "a download of it. Update Nolt to get the model's details.";

bool isCommit(std::string_view text) {
    return text.size() == 40 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

bool isHexDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

// The parts of "<site>/<owner>/<repo>/resolve/<revision>/<path>": site, then the path's
// pieces; none for another shape or a piece that could climb out of the repository.
std::optional<std::pair<std::string_view, std::vector<std::string_view>>> resolveParts(std::string_view url) {
    // The pieces handed back are views into `url`, not copies, so `url` must outlive them;
    // branch() also relies on this to measure an offset.
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::nullopt;
    const std::size_t pathStart = url.find('/', scheme + 3);
    if (pathStart == std::string_view::npos || url.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    const std::string_view rest = url.substr(pathStart + 1);
    std::vector<std::string_view> parts;
    // The bound is <= so that a trailing slash yields a last, empty piece, which the check below
    // refuses: "a/" gives "a" and then "" at position 2. With < the slash would go unnoticed.
    for (std::size_t at = 0; at <= rest.size();) {
        const std::size_t slash = std::min(rest.find('/', at), rest.size());
        parts.push_back(rest.substr(at, slash - at));
        at = slash + 1;
    }
    // Owner, repository, "resolve" and revision are pieces 0 to 3 and the file's path starts at 4,
    // hence at least five.
    if (parts.size() < 5 || parts[2] != "resolve") return std::nullopt;
    for (std::string_view part : parts) {
        if (part.empty() || part == "." || part == "..") return std::nullopt;
    }
    return std::pair{url.substr(0, pathStart), std::move(parts)};
}

// The network's own sentence already says what to do (check the connection, try again), so it
// follows as said instead of inside a sentence that would say it a second time.
std::string unreadable(const std::string& why) {
    return "Nolt couldn't read this model's checksum from its host, so nothing was downloaded. " + why;
}

Task<std::expected<HTTPResponse, std::string>> fetchText(HTTPTransport& transport, std::string url) {
    HTTPRequest request;
    request.url = std::move(url);
    request.requestTimeout = 30;
    request.resourceTimeout = 60;
    auto answer = co_await transport.send(std::move(request));
    if (!answer) co_return std::unexpected(unreadable(answer.error().message()));
    if (!answer->isSuccess()) {
        co_return std::unexpected("Nolt couldn't read this model's checksum from its host (error " +
                                  std::to_string(answer->status) + "), so nothing was downloaded. Try again later.");
    }
    co_return std::move(*answer);
}

}  // namespace

std::string ModelFileMetadata::onSite(std::string_view url, std::string_view site) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return std::string(url);
    // The search starts behind "://", so the slash found is the one that opens the path. It is
    // kept, and a `site` ending in a slash would double it.
    const std::size_t path = url.find('/', scheme + 3);
    return std::string(site) + std::string(path == std::string_view::npos ? std::string_view() : url.substr(path));
}

std::optional<ModelFileMetadata::Branch> ModelFileMetadata::branch(std::string_view url) {
    auto split = resolveParts(url);
    // Whatever is not 40 hexadecimal digits counts as a branch here, a tag or a shortened commit
    // included; the host's answer decides whether it can be resolved.
    if (!split || isCommit(split->second[3])) return std::nullopt;
    const auto& [site, parts] = *split;
    const std::string repo = std::string(parts[0]) + "/" + std::string(parts[1]);
    // The offset comes from where the view sits in `url`, not from a search for its text, because
    // the same word may occur earlier, for example as an owner called "main".
    const std::size_t branchAt = static_cast<std::size_t>(parts[3].data() - url.data());
    return Branch{std::string(site) + "/api/models/" + repo + "/revision/" + std::string(parts[3]),
                  std::string(url.substr(0, branchAt)), std::string(url.substr(branchAt + parts[3].size()))};
}

std::optional<std::string> ModelFileMetadata::commitOf(std::string_view body) {
    auto document = JSONDocument::parse(body);
    if (!document) return std::nullopt;
    auto object = document->root().object();
    if (!object) return std::nullopt;
    auto sha = object->optional<std::string_view>("sha");
    if (!sha || !*sha || !isCommit(**sha)) return std::nullopt;
    return std::string(**sha);
}

std::optional<ModelFileMetadata::Listing> ModelFileMetadata::listing(std::string_view url) {
    auto split = resolveParts(url);
    if (!split || !isCommit(split->second[3])) return std::nullopt;
    const auto& [site, parts] = *split;
    std::string path;
    for (std::size_t index = 4; index < parts.size(); ++index)
        path += (index > 4 ? "/" : "") + std::string(parts[index]);
    std::string list = std::string(site) + "/api/models/" + std::string(parts[0]) + "/" + std::string(parts[1]) +
                       "/tree/" + std::string(parts[3]);
    // For "q4/m.gguf" the list address ends in "/q4"; for a file at the top it ends at the commit.
    // The path itself stays whole, since read() compares it with the "path" of an entry.
    const std::size_t folder = path.rfind('/');
    if (folder != std::string::npos) list += "/" + path.substr(0, folder);
    return Listing{std::move(list), std::move(path)};
}

std::expected<ModelFileMetadata, std::string> ModelFileMetadata::read(std::string_view body, std::string_view path) {
    auto document = JSONDocument::parse(body);
    if (!document) return std::unexpected(std::string(kUnpublished));
    auto entries = document->root().array();
    if (!entries) return std::unexpected(std::string(kUnpublished));
    for (JSONElement entry : *entries) {
        auto object = entry.object();
        if (!object) continue;
        auto entryPath = object->optional<std::string_view>("path");
        // An entry without a path compares unequal and is passed over like another file's. The
        // first entry that matches decides: if its details are missing or malformed the result is
        // an error, and the search does not go on.
        if (!entryPath || *entryPath != path) continue;
        const std::optional<JSONElement> lfs = object->find("lfs");
        if (!lfs) return std::unexpected(std::string(kUnpublished));
        auto details = lfs->object();
        if (!details) return std::unexpected(std::string(kUnpublished));
        auto oid = details->optional<std::string_view>("oid");
        auto size = details->optional<std::int64_t>("size");
        if (!oid || !*oid || !isHexDigest(**oid) || !size || !*size || **size < 1) {
            return std::unexpected(std::string(kUnpublished));
        }
        return ModelFileMetadata{std::string(**oid), **size, {}};
    }
    return std::unexpected(std::string(kUnpublished));
}

Task<std::expected<ModelFileMetadata, std::string>> ModelFileMetadata::fetch(HTTPTransport& transport,
                                                                             std::string downloadURL) {
    std::string pinned = std::move(downloadURL);
    if (const std::optional<Branch> named = branch(pinned)) {
        auto revision = co_await fetchText(transport, named->revisionURL);
        if (!revision) co_return std::unexpected(std::move(revision.error()));
        const std::optional<std::string> commit = commitOf(revision->body);
        if (!commit) co_return std::unexpected(std::string(kUnpublished));
        // The Branch owns its strings, so `pinned` can be replaced while `named` is in use.
        pinned = named->before + *commit + named->after;
    }
    // branch() gives nothing both for an address already pinned and for one of another shape; the
    // second kind is turned away here, before a list is requested.
    const std::optional<Listing> where = listing(pinned);
    if (!where) co_return std::unexpected(std::string(kUnpublished));
    auto answer = co_await fetchText(transport, where->url);
    if (!answer) co_return std::unexpected(std::move(answer.error()));
    auto published = read(answer->body, where->path);
    if (published) published->pinnedURL = std::move(pinned);
    co_return published;
}

}  // namespace nolt
