/*
 * Sets up the tool set and routes each call by name to a read method or, failing that, to
 * change(). The read side shares the helpers here: freshIndex() supplies the synced index,
 * tagAndFolder() turns filter arguments into ids and a sentence, and visibleMeeting() hides demo
 * meetings. Failures travel back as AssistantToolError, so an argument error reaches the assistant
 * as a message while an index failure is marked as the library's.
 */
#include "core/assistant/AssistantTools.h"

#include "core/assistant/AssistantAccess.h"
#include "core/assistant/AssistantDefaults.h"
#include "core/base/SystemClock.h"
#include "core/text/MarkdownText.h"
#include "core/text/TextFolding.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace nolt {

// Members are initialised in the order they are declared, and later ones rely on earlier ones:
// `reader` is moved into reader_ first, so the request queue and the index handle have to use
// reader_, not the emptied parameter. Likewise clock_ is settled, with the system clock in place
// of null, before the index handle receives it.
AssistantTools::AssistantTools(LibraryReader reader, double syncInterval, TimeZone zone,
                               std::shared_ptr<const Clock> clock, std::shared_ptr<const ClaimVerifier> verifier)
    : writeTimeout(std::chrono::duration<double>(AssistantDefaults::AssistantTools::writeTimeout).count()),
      waitClock(std::make_shared<SystemClock>()),
      pause([](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }),
      reader_(std::move(reader)), requests_(reader_.root(), reader_.files()),
      clock_(clock ? std::move(clock) : std::make_shared<SystemClock>()), zone_(std::move(zone)),
      verifier_(std::move(verifier)),
      indexHandle_(std::make_unique<LibraryIndexHandle>(reader_, syncInterval, clock_, verifier_, false)) {
    // The root is copied but the files object is held by address, so it has to outlive this
    // function object. A replacement must be callable, since availableDefinitions() calls it
    // without testing for an empty function.
    writeAccess = [root = reader_.root(), files = &reader_.files()] {
        return AssistantAccess::allowsChanges(root, *files);
    };
}

std::vector<MCPValue> AssistantTools::availableDefinitions() const {
    // A copy, because the change tools may be appended and the static list must stay as it is.
    std::vector<MCPValue> tools = definitions();
    if (writeAccess()) {
        tools.insert(tools.end(), writeDefinitions().begin(), writeDefinitions().end());
    }
    return tools;
}

AssistantTools::Result AssistantTools::call(std::string_view name, const Arguments& arguments) {
    if (name == "search_meetings") {
        return searchMeetings(arguments);
    }
    if (name == "get_meeting") {
        return getMeeting(arguments);
    }
    if (name == "find_decisions") {
        return findClaims(IndexedClaim::Kind::decision, arguments);
    }
    if (name == "find_action_items") {
        return findClaims(IndexedClaim::Kind::action, arguments);
    }
    if (name == "get_passage") {
        return getPassage(arguments);
    }
    if (name == "list_recent_meetings") {
        return listRecent(arguments);
    }
    // Any other name ends up here, including one that is in neither list, so change() also has to
    // deal with unknown names.
    return change(name, arguments);
}

// Separates two failures: an error while syncing keeps its description as a library failure,
// whereas a null index without an error becomes a plain message to the assistant.
std::expected<std::shared_ptr<LibraryIndex>, AssistantToolError> AssistantTools::freshIndex() {
    LibraryIndex::Result<std::shared_ptr<LibraryIndex>> index = indexHandle_->fresh();
    if (!index) {
        return std::unexpected(AssistantToolError::library(index.error().message()));
    }
    if (!*index) {
        return std::unexpected(AssistantToolError::tool("The meeting index is unavailable."));
    }
    return *index;
}

// An unknown folder is not an error here: it is returned in unknownFolder with folderID unset, and
// the caller has to check it or the folder filter is silently lost. Tag "Sales" with folder
// "clients", matching a folder stored as "Clients", gives the note: Filtered by tag "Sales" and
// folder "Clients".
std::expected<AssistantTools::TagAndFolder, AssistantToolError> AssistantTools::tagAndFolder(
    const Arguments& arguments) const {
    TagAndFolder filter;
    std::vector<std::string> notes;
    AssistantArguments::Result<std::optional<std::string>> tag = AssistantArguments::string(arguments, "tag", false);
    if (!tag) {
        return std::unexpected(tag.error());
    }
    // There are two layers: the outer result holds an argument error, the inner optional is empty
    // when no tag was given. An empty tag counts as none.
    if (*tag && !(*tag)->empty()) {
        filter.tags.push_back(**tag);
        notes.push_back(fmt::format("tag \"{}\"", MarkdownText::line(**tag)));
    }
    AssistantArguments::Result<std::optional<std::string>> folder =
        AssistantArguments::string(arguments, "folder", false);
    if (!folder) {
        return std::unexpected(folder.error());
    }
    if (*folder && !(*folder)->empty()) {
        const std::string wanted = TextFolding::key(**folder);
        // A name can fold to nothing. Skipping the loop then keeps it from matching a folder whose
        // key is empty too; it is reported as unknown instead.
        if (!wanted.empty()) {
            for (const LibraryFolder& candidate : reader_.folders()) {
                if (TextFolding::key(candidate.name) == wanted) {
                    filter.folderID = candidate.id;
                    notes.push_back(fmt::format("folder \"{}\"", MarkdownText::line(candidate.name)));
                    // If several folders share a folded name, the first one listed wins.
                    break;
                }
            }
        }
        if (!filter.folderID) {
            filter.unknownFolder = **folder;
        }
    }
    if (!notes.empty()) {
        filter.note = fmt::format("Filtered by {}.", fmt::join(notes, " and "));
    }
    return filter;
}

std::map<UUID, std::string> AssistantTools::folderNames() const {
    std::map<UUID, std::string> names;
    for (const LibraryFolder& folder : reader_.folders()) {
        names.emplace(folder.id, folder.name);
    }
    return names;
}

// A demo meeting gets the same answer as a missing one, so the assistant can't tell them apart.
// Demos are checked twice: by the index's ids before the meeting is read, then by the look of the
// meeting itself, which catches one the index doesn't list.
std::expected<LibraryMeeting, AssistantToolError> AssistantTools::visibleMeeting(const UUID& id) {
    std::expected<std::shared_ptr<LibraryIndex>, AssistantToolError> index = freshIndex();
    if (!index) {
        return std::unexpected(index.error());
    }
    const AssistantToolError missing = AssistantToolError::tool(
        fmt::format("No meeting with id {}. It may have been deleted; use search_meetings or list_recent_meetings to "
                    "find ids.",
                    id.text()));
    if ((*index)->demoMeetingIDs().contains(id)) {
        return std::unexpected(missing);
    }
    std::optional<LibraryMeeting> meeting = reader_.meeting(id);
    if (!meeting || LibraryReader::looksLikeDemo(*meeting)) {
        return std::unexpected(missing);
    }
    return std::move(*meeting);
}

// The folder name comes from the caller, so the whole sentence is folded to one line. Folder "X"
// with names A and B gives: No folder named "X" exists. Folders: A, B.
std::string AssistantTools::unknownFolderLine(const std::string& folder, std::vector<std::string> names) const {
    return MarkdownText::line(
        fmt::format("No folder named \"{}\" exists. Folders: {}", folder,
                    names.empty() ? std::string("none.") : fmt::format("{}.", fmt::join(names, ", "))));
}

}  // namespace nolt

namespace nolt {

bool AssistantTools::includesMeetingMaterials() const { return reader_.includesMeetingMaterials(); }

std::optional<std::string> AssistantTools::yourName() const { return reader_.yourName(); }

}  // namespace nolt
