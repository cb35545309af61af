// What the model host publishes about one file at a pinned revision: its SHA-256 and size. A
// download address of the form "<site>/<owner>/<repo>/resolve/<commit>/<path>", with a
// 40-digit commit, has a file list at "<site>/api/models/<owner>/<repo>/tree/<commit>[/<folder>]"
// whose entry for the file carries "lfs": {"oid": <SHA-256>, "size": <bytes>}. A file at a
// pinned commit never changes, and the list comes over the same TLS trust as the download, so
// a download that matches it is the published file. An address without a pinned commit has no
// such list; one that names a branch ("resolve/main/…") is first pinned to the commit the
// host reports for that branch ("<site>/api/models/<owner>/<repo>/revision/<branch>", its
// "sha"), and the file is then fetched from that commit. Anything else cannot be checked and
// is not downloaded.
//
// fetch() is a Task on any loop; the rest are pure. The transport must outlive the task.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "core/async/Task.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

struct ModelFileMetadata {
    std::string sha256;
    std::int64_t sizeBytes = 0;

    struct Listing {
        std::string url;   // the file list of the file's folder at its commit
        std::string path;  // the file's path within the repository
        bool operator==(const Listing&) const = default;
    };

    // The address of the file at a pinned commit.
    std::string pinnedURL;

    // Where the file list of `downloadURL` is; none for an address without a pinned commit.
    static std::optional<Listing> listing(std::string_view downloadURL);
    // For "<site>/<owner>/<repo>/resolve/<branch>/<path>": where the host names the branch's
    // commit, and the address with `{commit}` in place of the branch; none for another address.
    struct Branch {
        std::string revisionURL;
        std::string before;  // the address up to the branch
        std::string after;   // from the slash after the branch
        bool operator==(const Branch&) const = default;
    };
    static std::optional<Branch> branch(std::string_view downloadURL);
    // The commit of a revision answer ({"sha": "<40 hexadecimal digits>", …}).
    static std::optional<std::string> commitOf(std::string_view body);
    // The entry for `path` in a file list (without pinnedURL); the error is a sentence for
    // the person.
    [[nodiscard]] static std::expected<ModelFileMetadata, std::string> read(std::string_view body,
                                                                            std::string_view path);
    // `url` with its scheme and host replaced by `site` (a deployment's mirror of the host).
    static std::string onSite(std::string_view url, std::string_view site);
    // The pinned address, digest and size of the file at `downloadURL`.
    static Task<std::expected<ModelFileMetadata, std::string>> fetch(HTTPTransport& transport, std::string downloadURL);

    bool operator==(const ModelFileMetadata&) const = default;
};

}  // namespace nolt
