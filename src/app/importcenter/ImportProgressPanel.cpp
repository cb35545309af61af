/*
 * Turns each job of the import center into one panel row, in the center's order, and words the
 * panel's header and the watched folder's path. rows() first fills the fields that come straight
 * from the job, then a switch on its status adds the detail line and, for some duplicates, the
 * label for importing again. Nothing is kept between calls, so a caller must ask again after the
 * jobs change.
 */
#include "app/importcenter/ImportProgressPanel.h"

namespace nolt::ImportProgressPanel {

namespace {

using Status = ImportCenter::Job::Status;

std::string_view stateName(Status status) {
    switch (status) {
        case Status::working: return "working";
        case Status::waiting: return "waiting";
        case Status::imported: return "imported";
        case Status::duplicate: return "duplicate";
        case Status::failed: return "failed";
    }
    return "";
}

}  // namespace

std::vector<ImportPanelRow> rows(const ImportCenter& center) {
    std::vector<ImportPanelRow> shown;
    for (const ImportCenter::Job& job : center.jobs().get()) {
        ImportPanelRow row{.id = job.id,
                           .name = job.name,
                           .state = std::string(stateName(job.status)),
                           .finished = !job.active(),
                           .meetingID = job.meetingID};
        switch (job.status) {
            case Status::working:
            case Status::failed: row.detail = job.text; break;
            case Status::waiting: row.detail = "Waiting…"; break;
            case Status::imported: row.detail = job.attachTo ? "Added to meeting" : "New meeting"; break;
            case Status::duplicate:
                row.detail = job.meetingID ? center.duplicateText(*job.meetingID) : std::string();
                // A duplicate that has a capture URL or no plan keeps an empty label.
                if (!job.captureURL && job.plan) row.againLabel = job.attachTo ? "Add anyway" : "Import a copy";
                break;
        }
        shown.push_back(std::move(row));
    }
    return shown;
}

std::string_view header(bool busy) { return busy ? "Importing recordings…" : "Import"; }

std::string folderText(const std::optional<std::string>& folder, const std::filesystem::path& home) {
    if (!folder) return std::string(noFolder);
    const std::string homeText = home.lexically_normal().string();
    // The home path must end at a slash or at the folder's end: with home "/home/ann",
    // "/home/ann/Zoom" becomes "~/Zoom" but "/home/anna" stays whole. An empty or root home
    // shortens nothing.
    if (!homeText.empty() && homeText != "/" && folder->starts_with(homeText) &&
        (folder->size() == homeText.size() || (*folder)[homeText.size()] == '/')) {
        return "~" + folder->substr(homeText.size());
    }
    return *folder;
}

}  // namespace nolt::ImportProgressPanel
