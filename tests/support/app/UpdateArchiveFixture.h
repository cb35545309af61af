// Update archives for the installer's tests, written with libzip: files with their Unix modes,
// folders, symbolic links and entries of any other type, under any name (hostile ones too); and
// an install folder's contents whose "bin/nolt --version" prints a given line or fails.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace nolt::test {

struct ArchiveEntry {
    std::string name;
    std::string bytes;  // a link's target for links
    mode_t mode = S_IFREG | 0644;
};

inline void writeArchive(const std::filesystem::path& archive, const std::vector<ArchiveEntry>& entries) {
    int code = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) throw std::runtime_error("cannot create " + archive.string());
    for (const ArchiveEntry& entry : entries) {
        zip_int64_t index = -1;
        if (S_ISDIR(entry.mode)) {
            index = zip_dir_add(zip, entry.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            zip_source_t* source = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
            index = zip_file_add(zip, entry.name.c_str(), source, ZIP_FL_ENC_RAW);
            if (index < 0) zip_source_free(source);
        }
        if (index < 0 || zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                                          static_cast<zip_uint32_t>(entry.mode) << 16) != 0) {
            const std::string error = zip_strerror(zip);
            zip_discard(zip);
            throw std::runtime_error("cannot add " + entry.name + ": " + error);
        }
    }
    if (zip_close(zip) != 0) throw std::runtime_error("cannot write " + archive.string());
}

// The program of an install folder: a script that prints `line` for "--version" and ends with
// `status`.
inline std::string versionScript(const std::string& line, int status = 0) {
    return "#!/bin/sh\necho '" + line + "'\nexit " + std::to_string(status) + "\n";
}

// An install folder's entries: bin/nolt, a library with the usual link to it, and a data file.
inline std::vector<ArchiveEntry> installEntries(const std::string& line, int status = 0) {
    return {
        {"bin/", "", S_IFDIR | 0755},
        {"bin/nolt", versionScript(line, status), S_IFREG | 0755},
        {"lib/libnolt.so.1.0", "library", S_IFREG | 0644},
        {"lib/libnolt.so.1", "libnolt.so.1.0", S_IFLNK | 0777},
        {"share/nolt/readme.txt", line, S_IFREG | 0644},
    };
}

}  // namespace nolt::test
