/*
 * Makes the detail pane's facades over one set of services and owns them until it is destroyed,
 * together with the thumbnail cache.
 */
#include "DetailFacades.h"

#include "AttachmentDetailsFacade.h"
#include "AttachmentThumbnailCache.h"
#include "AttachmentThumbnailFacade.h"
#include "ClaimReviewFacade.h"
#include "ComparisonFacade.h"
#include "MeetingQuestionsFacade.h"
#include "MeetingDetailFacade.h"
#include "MeetingTermNoteFacade.h"
#include "NoteRewriteFacade.h"
#include "PassageRepairFacade.h"
#include "SavedAudioPlaybackFacade.h"

namespace nolt {

// Members are made in declaration order: cache_ precedes thumbnails_, which takes a reference to
// it, and is destroyed after it. meetingDetail_ likewise gets its copy of locale before
// passageRepair_ moves the string away.
DetailFacades::DetailFacades(MeetingDetailServices services, FileSystem& files, std::string locale)
    : cache_(std::make_unique<AttachmentThumbnailCache>(files)),
      meetingDetail_(std::make_unique<MeetingDetailFacade>(services, locale)),
      attachmentDetails_(std::make_unique<AttachmentDetailsFacade>(services.store, services.files, services.window)),
      thumbnails_(std::make_unique<AttachmentThumbnailFacade>(*cache_, services.loop)),
      passageRepair_(std::make_unique<PassageRepairFacade>(services.repair, services.languages, std::move(locale))),
      termNote_(std::make_unique<MeetingTermNoteFacade>(services.termNote)),
      claimReview_(std::make_unique<ClaimReviewFacade>(services.claimReview)),
      savedAudio_(std::make_unique<SavedAudioPlaybackFacade>(services.playback)),
      comparison_(std::make_unique<ComparisonFacade>(services.comparison)),
      meetingQuestions_(std::make_unique<MeetingQuestionsFacade>(services.questions)),
      noteRewrite_(std::make_unique<NoteRewriteFacade>(services.noteRewrite)) {}

// Defined where the facades are complete types, as unique_ptr needs to delete them.
DetailFacades::~DetailFacades() = default;

}  // namespace nolt
