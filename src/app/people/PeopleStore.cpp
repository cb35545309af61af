#include "app/people/PeopleStore.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "core/files/FileSystem.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/RecordCoding.h"

namespace nolt {

namespace {

constexpr std::string_view fileName = "people.json";

// Whether the object has exactly these member names (at most 32), each once. Called for every
// link of the file: the names seen are bits, not a set.
bool hasExactly(JSONElement element, std::initializer_list<std::string_view> names) {
    std::expected<JSONObject, JSONError> object = element.object();
    if (!object || object->size() != names.size()) return false;
    std::uint32_t seen = 0;
    for (const JSONObject::Member& member : *object) {
        const auto found = std::find(names.begin(), names.end(), member.key);
        if (found == names.end()) return false;
        const std::uint32_t bit = std::uint32_t{1} << (found - names.begin());
        if ((seen & bit) != 0) return false;
        seen |= bit;
    }
    return true;
}

// Whether the element is an object of `count` members.
bool hasMembers(JSONElement element, std::size_t count) {
    std::expected<JSONObject, JSONError> object = element.object();
    return object && object->size() == count;
}

// Every member of the envelope, of each person and of each link, and nothing else. A person
// and a link are only counted here: their reading requires each of their five and three
// members, so with no more members than that none other can be there.
bool shapeAllowed(JSONElement root) {
    if (!hasExactly(root, {"people", "version"})) return false;
    std::expected<JSONArray, JSONError> people = root.object()->find("people")->array();
    if (!people) return false;
    for (JSONElement person : *people) {
        if (!hasMembers(person, 5)) return false;
        const std::optional<JSONElement> conversations = person.object()->find("conversations");
        if (!conversations) return false;
        std::expected<JSONArray, JSONError> links = conversations->array();
        if (!links) return false;
        for (JSONElement link : *links) {
            if (!hasMembers(link, 3)) return false;
        }
    }
    return true;
}

// The cleaned profiles of a parsed file, or nothing when any rule refuses them. Each profile is
// cleaned as soon as it is read, while its links are still in the cache: a second pass over a
// full file's twenty thousand links took a fifth of the load's reading and cleaning.
std::optional<std::vector<ContinuityPerson>> peopleOf(const std::expected<JSONDocument, JSONError>& document) {
    if (!document || !shapeAllowed(document->root())) return std::nullopt;
    const JSONObject top = *document->root().object();
    std::expected<std::int64_t, JSONError> version = top.find("version")->int64();
    if (!version || *version != 1) return std::nullopt;
    const JSONArray list = *top.find("people")->array();
    if (list.size() > PeopleStore::mostPeople) return std::nullopt;
    std::set<UUID> ids;
    std::vector<ContinuityPerson> valid;
    valid.reserve(list.size());
    for (JSONElement element : list) {
        std::expected<ContinuityPerson, JSONError> person = JSONCodec<ContinuityPerson>::read(element);
        if (!person || !ids.insert(person->id).second) return std::nullopt;
        std::expected<ContinuityPerson, PeopleContinuity::ValidationError> clean = std::move(*person).validated();
        if (!clean) return std::nullopt;
        valid.push_back(std::move(*clean));
    }
    return valid;
}

}  // namespace

PeopleStore::PeopleStore(FileSystem& files, std::filesystem::path root) : files_(files), root_(std::move(root)) {
    reload();
}

void PeopleStore::reload() {
    people.set({});
    loadedData_.reset();
    error.set(std::nullopt);
    canEdit.set(true);
    if (!load()) {
        people.set({});
        loadedData_.reset();
        canEdit.set(false);
        error.set(std::string(unloadable));
    }
}

bool PeopleStore::load() {
    std::expected<OpenFolder, FileError> local = files_.openFolder(root_ / "local");
    if (!local) return local.error().notFound();
    std::expected<std::string, FileError> bytes = files_.readFileIn(*local, std::string(fileName), mostFileBytes);
    if (!bytes) return bytes.error().notFound();
    // Parsed where it was read: the bytes are kept to tell a later change of the file.
    std::optional<std::vector<ContinuityPerson>> list = peopleOf(JSONDocument::parseInPlace(*bytes));
    if (!list) return false;
    people.set(std::move(*list));
    loadedData_ = std::move(*bytes);
    return true;
}

std::optional<std::vector<ContinuityPerson>> PeopleStore::decoded(std::string_view bytes) {
    if (bytes.size() > mostFileBytes) return std::nullopt;
    return peopleOf(JSONDocument::parse(bytes));
}

std::string PeopleStore::encoded(const std::vector<ContinuityPerson>& list) {
    return encoded(list, nullptr, nullptr, 0);
}

std::string PeopleStore::encoded(const std::vector<ContinuityPerson>& list, const UUID* without,
                                 const ContinuityPerson* appended, std::size_t expectedBytes) {
    JSONWriter writer(JSONStyle::prettySorted);
    writer.reserve(expectedBytes);
    writer.beginObject();
    writer.key("people");
    writer.beginArray();
    for (const ContinuityPerson& person : list) {
        if (!without || person.id != *without) person.toJSON(writer);
    }
    if (appended) appended->toJSON(writer);
    writer.endArray();
    RecordCoding::encodeMember(writer, "version", std::int64_t{1});
    writer.endObject();
    return std::move(writer).finish().value_or("");
}

std::optional<ContinuityPerson> PeopleStore::person(const UUID& id) const {
    const ContinuityPerson* kept = stored(id);
    return kept ? std::optional<ContinuityPerson>(*kept) : std::nullopt;
}

const ContinuityPerson* PeopleStore::stored(const UUID& id) const {
    const std::vector<ContinuityPerson>& list = people.get();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const ContinuityPerson& kept) { return kept.id == id; });
    return found == list.end() ? nullptr : &*found;
}

bool PeopleStore::save(const ContinuityPerson& changed, const std::optional<ContinuityPerson>& expected) {
    std::optional<std::string> failure;
    const ContinuityPerson* kept = stored(changed.id);
    if (kept ? !expected || *kept != *expected : expected.has_value()) {
        failure = std::string(profileChanged);
    } else if (std::expected<ContinuityPerson, PeopleContinuity::ValidationError> clean = changed.validated(); !clean) {
        failure = clean.error().message();
    } else if (!kept && people.get().size() >= mostPeople) {
        failure = std::string(tooMany);
    } else {
        failure = persist(changed.id, std::move(*clean));
    }
    if (failure) error.set(std::move(failure));
    return !failure;
}

bool PeopleStore::remove(const ContinuityPerson& gone) {
    std::optional<std::string> failure;
    if (const ContinuityPerson* kept = stored(gone.id); !kept || *kept != gone) {
        failure = std::string(removeChanged);
    } else {
        failure = persist(gone.id, std::nullopt);
    }
    if (failure) error.set(std::move(failure));
    return !failure;
}

std::optional<std::string> PeopleStore::persist(UUID id, std::optional<ContinuityPerson> replacement) {
    if (!canEdit.get()) return std::string(readOnly);
    const std::filesystem::path folder = root_ / "local";
    // The folder is held open from the change check to the rename: a link swapped in for it,
    // or for the file, meanwhile is refused where it is used.
    std::expected<OpenFolder, FileError> local = files_.openFolder(folder);
    if (!local && local.error().reason == FileErrorReason::symbolicLink) return std::string(linked);
    if (!local && !local.error().notFound()) return local.error().message();
    // Compared as it is read, not read whole beside the kept bytes: the file can be 8 MB.
    if (local) {
        std::expected<bool, FileError> same = files_.holdsExactlyIn(
            *local, std::string(fileName), loadedData_ ? std::optional<std::string_view>(*loadedData_) : std::nullopt);
        if (!same && same.error().reason == FileErrorReason::symbolicLink) return std::string(linked);
        if (!same) return same.error().message();
        if (!*same) return std::string(changedElsewhere);
    } else if (loadedData_) {
        return std::string(changedElsewhere);
    }
    // The new file is about the size of the one replaced; an eighth more leaves room for a
    // profile that grew, so that the text is not copied as it grows.
    const std::size_t expected = loadedData_ ? loadedData_->size() + loadedData_->size() / 8 : 0;
    std::string bytes = encoded(people.get(), &id, replacement ? &*replacement : nullptr, expected);
    if (bytes.size() > mostFileBytes) return std::string(full);
    if (!local) {
        if (std::expected<void, FileError> made = files_.createFolderDurably(folder, FileModes::privateFolder, root_);
            !made) {
            return made.error().reason == FileErrorReason::symbolicLink ? std::string(linked) : made.error().message();
        }
        local = files_.openFolder(folder);
        if (!local) {
            return local.error().reason == FileErrorReason::symbolicLink ? std::string(linked)
                                                                         : local.error().message();
        }
    }
    std::expected<void, FileError> written = files_.replaceAtomicallyIn(*local, std::string(fileName), bytes);
    // A failed folder sync comes after the rename: the new file is in place, only its
    // durability is in doubt, and refusing now would make the next save "changed elsewhere".
    if (!written && written.error().operation != FileOperation::syncFolder) return written.error().message();
    loadedData_ = std::move(bytes);
    // Changed where it lies: a copy and a comparison of every profile would cost more than the
    // change.
    people.modify([&](std::vector<ContinuityPerson>& list) {
        const auto found =
            std::find_if(list.begin(), list.end(), [&](const ContinuityPerson& kept) { return kept.id == id; });
        if (replacement && found != list.end() && std::next(found) == list.end() && *found == *replacement)
            return false;
        if (found != list.end()) list.erase(found);
        if (replacement) list.push_back(std::move(*replacement));
        return true;
    });
    error.set(std::nullopt);
    return std::nullopt;
}

}  // namespace nolt
