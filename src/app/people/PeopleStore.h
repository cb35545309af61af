// The people profiles of a library, in its "local/people.json": {"people": [...], "version": 1},
// pretty-printed with sorted keys, at most 500 profiles and 8,000,000 bytes. The store is the
// file's only reader and writer and is guarded rather than tolerant: a file of another shape
// (a member more or less anywhere), version or size, or with a profile that breaks the profile
// rules, leaves the store empty and read-only and the file untouched. It writes only while the
// file is byte for byte what it last read or wrote, and only when the profile the caller last
// saw is still the stored one. The "local" folder and the file are opened without following a
// link and the new file is renamed in through the folder's descriptor, so a link put on the
// path at any moment is refused, never followed. Every refusal is one sentence in `error`.
//
// Threads: the main thread; reads and writes are synchronous and small.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Published.h"
#include "core/speakers/ContinuityPerson.h"

namespace nolt {

class FileSystem;

class PeopleStore {
public:
    static constexpr std::size_t mostPeople = 500;
    static constexpr std::uint64_t mostFileBytes = 8'000'000;

    static constexpr std::string_view unloadable =
        "The People file could not be loaded. It has been kept. Reopen after restoring a supported copy to edit "
        "profiles.";
    static constexpr std::string_view readOnly = "The existing People file needs review and has been kept.";
    static constexpr std::string_view linked = "The People path is linked elsewhere. Its file has been kept.";
    static constexpr std::string_view changedElsewhere =
        "People changed elsewhere. Reopen Nolt before editing; the newer file is kept.";
    static constexpr std::string_view full =
        "The People directory is full. Remove unused conversation links before saving.";
    static constexpr std::string_view profileChanged =
        "This profile changed. Reopen it before saving; your newer profile is kept.";
    static constexpr std::string_view removeChanged = "This profile changed. Reopen it before removing it.";
    static constexpr std::string_view tooMany = "You can keep up to 500 people. Remove one before adding another.";

    // Loads at once.
    PeopleStore(FileSystem& files, std::filesystem::path root);

    // The profiles in file order, each in its cleaned form.
    Published<std::vector<ContinuityPerson>> people;
    // The sentence of the last failure; cleared by a load's start and by every write.
    Published<std::optional<std::string>> error;
    // False after a failed load, until the next load.
    Published<bool> canEdit{true};

    // Reads the file anew.
    void reload();
    std::optional<ContinuityPerson> person(const UUID& id) const;
    // Stores the profile (moved to the end of the file) when the stored profile of its id is
    // still `expected` (none for a new person); false with the sentence in `error`.
    bool save(const ContinuityPerson& person, const std::optional<ContinuityPerson>& expected);
    // Removes the profile's id while the stored profile still equals it; false with the sentence.
    bool remove(const ContinuityPerson& person);

    std::filesystem::path url() const { return root_ / "local" / "people.json"; }

    // The file's bytes for a list of profiles.
    static std::string encoded(const std::vector<ContinuityPerson>& list);
    // The cleaned profiles of a file's bytes, or nothing when any rule refuses them.
    static std::optional<std::vector<ContinuityPerson>> decoded(std::string_view bytes);

private:
    // The bytes of `list` without the profile of `without` and with `appended` at its end (each
    // when given), in a text made with room for `expectedBytes`: a save encodes the profiles
    // where they lie instead of copying them first.
    static std::string encoded(const std::vector<ContinuityPerson>& list, const UUID* without,
                               const ContinuityPerson* appended, std::size_t expectedBytes);
    // False when the path or the file cannot be trusted.
    bool load();
    // The stored profile of the id, or null.
    const ContinuityPerson* stored(const UUID& id) const;
    // The one writer: the stored profiles without the one of `id`, followed by `replacement`
    // when there is one; the refusal's sentence, or none when written.
    std::optional<std::string> persist(UUID id, std::optional<ContinuityPerson> replacement);

    FileSystem& files_;
    std::filesystem::path root_;
    // The file's bytes as last read or written; none when no file existed at loading.
    std::optional<std::string> loadedData_;
};

}  // namespace nolt
