// The meeting detail pane's QML faces made together over its services, for the app's
// composition (and the views' test app) to hand to the App singleton: App.meetingDetail,
// App.attachmentDetails, App.thumbnails (with the one thumbnail cache behind it),
// App.passageRepair, App.termNote, App.claimReview, App.savedAudio, App.comparison,
// App.meetingQuestions and App.noteRewrite.
//
// Threads: the main thread. The services and `files` must outlive it.
#pragma once

#include <memory>
#include <string>

#include "app/detail/MeetingDetailServices.h"

namespace nolt {

class AttachmentDetailsFacade;
class AttachmentThumbnailCache;
class AttachmentThumbnailFacade;
class ClaimReviewFacade;
class ComparisonFacade;
class MeetingQuestionsFacade;
class MeetingDetailFacade;
class MeetingTermNoteFacade;
class NoteRewriteFacade;
class PassageRepairFacade;
class SavedAudioPlaybackFacade;

class DetailFacades {
public:
    // `locale`: the ICU locale the pane's language names are written in; its dates follow the
    // person's date locale (DateFormatter::forUse).
    DetailFacades(MeetingDetailServices services, FileSystem& files, std::string locale);
    ~DetailFacades();
    DetailFacades(const DetailFacades&) = delete;
    DetailFacades& operator=(const DetailFacades&) = delete;

    MeetingDetailFacade* meetingDetail() const { return meetingDetail_.get(); }
    AttachmentDetailsFacade* attachmentDetails() const { return attachmentDetails_.get(); }
    AttachmentThumbnailFacade* thumbnails() const { return thumbnails_.get(); }
    PassageRepairFacade* passageRepair() const { return passageRepair_.get(); }
    MeetingTermNoteFacade* termNote() const { return termNote_.get(); }
    ClaimReviewFacade* claimReview() const { return claimReview_.get(); }
    SavedAudioPlaybackFacade* savedAudio() const { return savedAudio_.get(); }
    ComparisonFacade* comparison() const { return comparison_.get(); }
    MeetingQuestionsFacade* meetingQuestions() const { return meetingQuestions_.get(); }
    NoteRewriteFacade* noteRewrite() const { return noteRewrite_.get(); }

private:
    std::unique_ptr<AttachmentThumbnailCache> cache_;
    std::unique_ptr<MeetingDetailFacade> meetingDetail_;
    std::unique_ptr<AttachmentDetailsFacade> attachmentDetails_;
    std::unique_ptr<AttachmentThumbnailFacade> thumbnails_;
    std::unique_ptr<PassageRepairFacade> passageRepair_;
    std::unique_ptr<MeetingTermNoteFacade> termNote_;
    std::unique_ptr<ClaimReviewFacade> claimReview_;
    std::unique_ptr<SavedAudioPlaybackFacade> savedAudio_;
    std::unique_ptr<ComparisonFacade> comparison_;
    std::unique_ptr<MeetingQuestionsFacade> meetingQuestions_;
    std::unique_ptr<NoteRewriteFacade> noteRewrite_;
};

}  // namespace nolt
