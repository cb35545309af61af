// The QML singleton "App": the one way views reach C++. The app's composition (AppComposition)
// builds it over the app's facades and hands it over with setInstance() before the engine loads
// a view, and clears it as the app ends; the views' test app builds its own over the same
// facades with one face more. The engine's create() then returns that instance, owned by C++.
// Each facade is a CONSTANT property, forward-declared here (and named to moc by
// Q_MOC_INCLUDE) so this header stays light. Main thread.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace nolt {

class AttachmentDetailsFacade;
class AttachmentThumbnailFacade;
class ClaimReviewFacade;
class ComparisonFacade;
class CommandsFacade;
class FollowUpDraftFacade;
class GranolaImportFacade;
class HomeFacade;
class LibraryAskFacade;
class ImportCenterFacade;
class LibraryBackupFacade;
class LibraryFacade;
class MeetingDetailFacade;
class MeetingPreparationFacade;
class MeetingQuestionsFacade;
class NoteRewriteFacade;
class MeetingTermNoteFacade;
class OnboardingFacade;
class PassageRepairFacade;
class PeopleFacade;
class ProjectHistoryFacade;
class ReviewedFollowUpsFacade;
class PromptCenterFacade;
class SavedAudioPlaybackFacade;
class StoryChaptersFacade;
class SettingsFacade;
class FeedbackFacade;
class ShellFacade;
class SpeakerReviewWindowsFacade;
class SpeakersPanelFacade;
class UpdateSettingsFacade;

class AppRoot : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_MOC_INCLUDE("AttachmentDetailsFacade.h")
    Q_MOC_INCLUDE("AttachmentThumbnailFacade.h")
    Q_MOC_INCLUDE("FeedbackFacade.h")
    Q_MOC_INCLUDE("GranolaImportFacade.h")
    Q_MOC_INCLUDE("HomeFacade.h")
    Q_MOC_INCLUDE("LibraryAskFacade.h")
    Q_MOC_INCLUDE("ImportCenterFacade.h")
    Q_MOC_INCLUDE("LibraryBackupFacade.h")
    Q_MOC_INCLUDE("LibraryFacade.h")
    Q_MOC_INCLUDE("MeetingDetailFacade.h")
    Q_MOC_INCLUDE("MeetingTermNoteFacade.h")
    Q_MOC_INCLUDE("ClaimReviewFacade.h")
    Q_MOC_INCLUDE("ComparisonFacade.h")
    Q_MOC_INCLUDE("MeetingQuestionsFacade.h")
    Q_MOC_INCLUDE("NoteRewriteFacade.h")
    Q_MOC_INCLUDE("SavedAudioPlaybackFacade.h")
    Q_MOC_INCLUDE("StoryChaptersFacade.h")
    Q_MOC_INCLUDE("OnboardingFacade.h")
    Q_MOC_INCLUDE("PassageRepairFacade.h")
    Q_MOC_INCLUDE("PromptCenterFacade.h")
    Q_MOC_INCLUDE("ShellFacade.h")
    Q_MOC_INCLUDE("CommandsFacade.h")
    Q_MOC_INCLUDE("UpdateSettingsFacade.h")
    Q_MOC_INCLUDE("SettingsFacade.h")
    Q_MOC_INCLUDE("SpeakersPanelFacade.h")
    Q_MOC_INCLUDE("SpeakerReviewWindowsFacade.h")
    Q_MOC_INCLUDE("PeopleFacade.h")
    Q_MOC_INCLUDE("ProjectHistoryFacade.h")
    Q_MOC_INCLUDE("ReviewedFollowUpsFacade.h")
    Q_MOC_INCLUDE("FollowUpDraftFacade.h")
    Q_MOC_INCLUDE("MeetingPreparationFacade.h")
    Q_PROPERTY(nolt::PromptCenterFacade* prompts READ prompts CONSTANT)
    Q_PROPERTY(nolt::ShellFacade* shell READ shell CONSTANT)
    Q_PROPERTY(nolt::LibraryBackupFacade* libraryBackup READ libraryBackup CONSTANT)
    Q_PROPERTY(nolt::LibraryFacade* library READ library CONSTANT)
    Q_PROPERTY(nolt::HomeFacade* home READ home CONSTANT)
    Q_PROPERTY(nolt::OnboardingFacade* onboarding READ onboarding CONSTANT)
    Q_PROPERTY(nolt::CommandsFacade* commands READ commands CONSTANT)
    Q_PROPERTY(nolt::UpdateSettingsFacade* updates READ updates CONSTANT)
    Q_PROPERTY(nolt::SettingsFacade* settings READ settings CONSTANT)
    Q_PROPERTY(nolt::MeetingDetailFacade* meetingDetail READ meetingDetail CONSTANT)
    Q_PROPERTY(nolt::AttachmentDetailsFacade* attachmentDetails READ attachmentDetails CONSTANT)
    Q_PROPERTY(nolt::AttachmentThumbnailFacade* thumbnails READ thumbnails CONSTANT)
    Q_PROPERTY(nolt::PassageRepairFacade* passageRepair READ passageRepair CONSTANT)
    Q_PROPERTY(nolt::MeetingTermNoteFacade* termNote READ termNote CONSTANT)
    Q_PROPERTY(nolt::LibraryAskFacade* ask READ ask CONSTANT)
    Q_PROPERTY(nolt::ImportCenterFacade* imports READ imports CONSTANT)
    Q_PROPERTY(nolt::GranolaImportFacade* granola READ granola CONSTANT)
    Q_PROPERTY(nolt::ClaimReviewFacade* claimReview READ claimReview CONSTANT)
    Q_PROPERTY(nolt::SavedAudioPlaybackFacade* savedAudio READ savedAudio CONSTANT)
    Q_PROPERTY(nolt::StoryChaptersFacade* storyChapters READ storyChapters CONSTANT)
    Q_PROPERTY(nolt::ComparisonFacade* comparison READ comparison CONSTANT)
    Q_PROPERTY(nolt::SpeakersPanelFacade* speakers READ speakers CONSTANT)
    Q_PROPERTY(nolt::SpeakerReviewWindowsFacade* speakerReviews READ speakerReviews CONSTANT)
    Q_PROPERTY(nolt::MeetingQuestionsFacade* meetingQuestions READ meetingQuestions CONSTANT)
    Q_PROPERTY(nolt::NoteRewriteFacade* noteRewrite READ noteRewrite CONSTANT)
    Q_PROPERTY(nolt::PeopleFacade* people READ people CONSTANT)
    Q_PROPERTY(nolt::ProjectHistoryFacade* projectHistory READ projectHistory CONSTANT)
    Q_PROPERTY(nolt::ReviewedFollowUpsFacade* reviewedFollowUps READ reviewedFollowUps CONSTANT)
    Q_PROPERTY(nolt::FollowUpDraftFacade* followUpDraft READ followUpDraft CONSTANT)
    Q_PROPERTY(nolt::FeedbackFacade* feedback READ feedback CONSTANT)
    Q_PROPERTY(nolt::MeetingPreparationFacade* preparation READ preparation CONSTANT)

public:
    struct Facades {
        PromptCenterFacade* prompts = nullptr;
        ShellFacade* shell = nullptr;
        LibraryBackupFacade* libraryBackup = nullptr;
        LibraryFacade* library = nullptr;
        HomeFacade* home = nullptr;
        OnboardingFacade* onboarding = nullptr;
        CommandsFacade* commands = nullptr;
        UpdateSettingsFacade* updates = nullptr;
        SettingsFacade* settings = nullptr;
        MeetingDetailFacade* meetingDetail = nullptr;
        AttachmentDetailsFacade* attachmentDetails = nullptr;
        AttachmentThumbnailFacade* thumbnails = nullptr;
        PassageRepairFacade* passageRepair = nullptr;
        MeetingTermNoteFacade* termNote = nullptr;
        LibraryAskFacade* ask = nullptr;
        ImportCenterFacade* imports = nullptr;
        GranolaImportFacade* granola = nullptr;
        ClaimReviewFacade* claimReview = nullptr;
        SavedAudioPlaybackFacade* savedAudio = nullptr;
        StoryChaptersFacade* storyChapters = nullptr;
        ComparisonFacade* comparison = nullptr;
        SpeakersPanelFacade* speakers = nullptr;
        SpeakerReviewWindowsFacade* speakerReviews = nullptr;
        MeetingQuestionsFacade* meetingQuestions = nullptr;
        NoteRewriteFacade* noteRewrite = nullptr;
        PeopleFacade* people = nullptr;
        ProjectHistoryFacade* projectHistory = nullptr;
        ReviewedFollowUpsFacade* reviewedFollowUps = nullptr;
        FollowUpDraftFacade* followUpDraft = nullptr;
        FeedbackFacade* feedback = nullptr;
        MeetingPreparationFacade* preparation = nullptr;
    };

    // The facades must outlive the root.
    explicit AppRoot(Facades facades, QObject* parent = nullptr);

    // The instance create() returns; null clears it. The caller keeps ownership.
    static void setInstance(AppRoot* root);
    // Called by the QML engine for the singleton: the instance set before, with C++ ownership.
    static AppRoot* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // From now on the views hear nothing from the facades: each facade and every object it
    // owns (its list models) stops signalling, so the views no longer rebuild themselves. For
    // an app that is about to end and whose window need not follow it any more.
    void silence();

    // A name from outside Nolt as a view's sentence or label puts it in (OutsideText::isolated).
    Q_INVOKABLE QString isolated(const QString& name) const;

    // All of them, for a root that shows the same app with a face more.
    const Facades& facades() const { return facades_; }
    PromptCenterFacade* prompts() const { return facades_.prompts; }
    ShellFacade* shell() const { return facades_.shell; }
    LibraryBackupFacade* libraryBackup() const { return facades_.libraryBackup; }
    LibraryFacade* library() const { return facades_.library; }
    HomeFacade* home() const { return facades_.home; }
    OnboardingFacade* onboarding() const { return facades_.onboarding; }
    CommandsFacade* commands() const { return facades_.commands; }
    UpdateSettingsFacade* updates() const { return facades_.updates; }
    SettingsFacade* settings() const { return facades_.settings; }
    MeetingDetailFacade* meetingDetail() const { return facades_.meetingDetail; }
    AttachmentDetailsFacade* attachmentDetails() const { return facades_.attachmentDetails; }
    AttachmentThumbnailFacade* thumbnails() const { return facades_.thumbnails; }
    PassageRepairFacade* passageRepair() const { return facades_.passageRepair; }
    MeetingTermNoteFacade* termNote() const { return facades_.termNote; }
    LibraryAskFacade* ask() const { return facades_.ask; }
    ImportCenterFacade* imports() const { return facades_.imports; }
    GranolaImportFacade* granola() const { return facades_.granola; }
    ClaimReviewFacade* claimReview() const { return facades_.claimReview; }
    SavedAudioPlaybackFacade* savedAudio() const { return facades_.savedAudio; }
    StoryChaptersFacade* storyChapters() const { return facades_.storyChapters; }
    ComparisonFacade* comparison() const { return facades_.comparison; }
    SpeakersPanelFacade* speakers() const { return facades_.speakers; }
    SpeakerReviewWindowsFacade* speakerReviews() const { return facades_.speakerReviews; }
    MeetingQuestionsFacade* meetingQuestions() const { return facades_.meetingQuestions; }
    NoteRewriteFacade* noteRewrite() const { return facades_.noteRewrite; }
    PeopleFacade* people() const { return facades_.people; }
    ProjectHistoryFacade* projectHistory() const { return facades_.projectHistory; }
    ReviewedFollowUpsFacade* reviewedFollowUps() const { return facades_.reviewedFollowUps; }
    FollowUpDraftFacade* followUpDraft() const { return facades_.followUpDraft; }
    FeedbackFacade* feedback() const { return facades_.feedback; }
    MeetingPreparationFacade* preparation() const { return facades_.preparation; }

private:
    Facades facades_;
};

}  // namespace nolt
