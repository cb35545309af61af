// Moving files in and out of a meeting: exporting it as a portable ".nolt" bundle, importing a
// bundle as a new meeting, attaching documents and images, reading an attachment's text, and
// opening an attachment in the desktop's app for it. Bundles and attachment copies can be
// large (an attachment may be 500 MB), so every copy runs on the worker pool, one after the
// other in the order chosen, and only the store's own changes happen on the main thread.
//
// Threads: main thread only; the tasks run in this object's scope.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/AlertSink.h"
#include "app/base/FileQuestions.h"
#include "app/base/Published.h"
#include "app/pipeline/FileOpener.h"
#include "app/pipeline/MaterialReader.h"
#include "app/store/MeetingStore.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"

namespace nolt {

class MeetingFiles {
public:
    static constexpr std::string_view invalidPath = "This attachment has an invalid path.";
    static constexpr std::string_view missingFile =
        "This attachment is missing. You can remove its entry and attach the file again.";

    using MaterialText = MaterialReader::MaterialText;

    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        MeetingStore& store;
        // Used on the workers: must be safe to use from any thread.
        FileSystem& files;
        const Clock& clock;
        // Asks for one folder, or for any number of files; none when cancelled.
        FileQuestions& panels;
        MaterialReader& reader;
        FileOpener& opener;
        AlertSink& alert;
    };

    explicit MeetingFiles(Services services);
    MeetingFiles(const MeetingFiles&) = delete;
    MeetingFiles& operator=(const MeetingFiles&) = delete;

    // The attachments whose text is being read.
    Published<std::set<UUID>> indexingAttachmentIDs;

    // "<the title's first 50 characters, each that is no letter or number as "-", trimmed of
    // "-", else "Meeting">-<first 8 characters of the id>.nolt".
    static std::string bundleFolderName(const Meeting& meeting);

    Task<void> exportBundle(Meeting meeting);
    Task<void> importBundle();
    Task<void> attachFiles(UUID meetingID);
    // Starts reading the attachment's text unless it is already being read.
    void indexAttachment(const MeetingAttachment& attachment, const UUID& meetingID);
    void openAttachment(const MeetingAttachment& attachment, const Meeting& meeting);

private:
    Task<void> readText(std::filesystem::path file, UUID attachmentID, UUID meetingID);

    Services services_;
    TaskScope tasks_;
};

}  // namespace nolt
