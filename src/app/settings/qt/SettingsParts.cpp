/*
 * Builds and owns several of the Settings window's section objects, then passes them, together
 * with ones owned elsewhere, to a single SettingsFacade. Optional sections are created only when
 * their inputs exist; otherwise their pointers stay null and the window leaves them out. The
 * object also serves the sections it builds, telling the spelling rows whether a model is present
 * or a recording is active and carrying out actions such as revealing logs. Everything must be
 * built before the facade, which copies plain pointers.
 */
#include "app/settings/qt/SettingsParts.h"

#include "app/base/AppLifecycle.h"
#include "app/feedback/DiagnosticsCenter.h"
#include "app/feedback/FeedbackWindow.h"
#include "app/onboarding/OnboardingController.h"
#include "app/pipeline/AppModel.h"
#include "app/pipeline/LocalAIEngines.h"
#include "app/settings/NoltLinks.h"
#include "app/settings/SettingsDraft.h"
#include "app/settings/ShellSettingsRows.h"
#include "app/settings/SettingsTab.h"
#include "app/settings/SpellingHelperSettings.h"
#include "app/settings/UsageMetrics.h"
#include "app/settings/qt/CostSettingsFacade.h"
#include "app/settings/qt/HelpSettingsFacade.h"
#include "app/settings/qt/PrivacySettingsFacade.h"
#include "app/settings/qt/RecordingSettingsFacade.h"
#include "app/settings/qt/RetentionSettingsFacade.h"
#include "app/settings/qt/SettingsFacade.h"
#include "app/settings/qt/TemplateSettingsFacade.h"
#include "app/speech/qt/SpellingHelperRowFacade.h"
#include "app/store/MeetingStore.h"
#include "core/text/Locales.h"
#include "platform/desktop/Desktop.h"
#include "platform/system/SystemVersion.h"

namespace nolt {

namespace {

// The major number of this system's version ("12" of "12.0.0").
int systemMajorVersion() {
    const std::string version = SystemVersion::current();
    int major = 0;
    // Stops at the first character that is not a digit, so "26.1" gives 2, then 2 * 10 + 6 = 26,
    // and ends at the dot. A version that is empty or starts with a letter gives 0.
    for (char digit : version) {
        if (digit < '0' || digit > '9') break;
        major = major * 10 + (digit - '0');
    }
    return major;
}

}  // namespace

// Needs arrives by value and is gone once construction ends, so whatever the later methods use is
// copied into members here. Onboarding and engines are pointers that may be null; the sections
// that depend on them are made only after a check.
SettingsParts::SettingsParts(Needs needs)
    : model_(needs.model), desktop_(needs.desktop), diagnostics_(needs.diagnostics), shellRows_(needs.shellRows),
      app_(needs.app), onboarding_(needs.onboarding), engines_(needs.engines) {
    MeetingStore& store = needs.store;
    AppModel& model = needs.model;
    SettingsDraft& draft = needs.draft;
    Desktop& desktop = needs.desktop;
    // Has to exist before the next statement, which dereferences it for the privacy section.
    usage_ = std::make_unique<UsageMetrics>(needs.loop, needs.defaults, needs.transport,
                                            UsageMetrics::Build{.version = needs.version.toStdString(),
                                                                .build = needs.build.toStdString(),
                                                                .osMajor = systemMajorVersion()},
                                            Locales::forDates());
    privacy_ = std::make_unique<PrivacySettingsFacade>(*usage_, desktop);
    templates_ = std::make_unique<TemplateSettingsFacade>(draft, QString::fromStdString(Locales::current()), desktop);
    // When this is skipped, retention_ stays null, and its get() below hands the facade a null
    // pointer that leaves the controls out. Cost, spelling and help work the same way.
    if (needs.retention) {
        retention_ = std::make_unique<RetentionSettingsFacade>(draft, store, needs.loop.clock());
    }
    if (needs.budget) cost_ = std::make_unique<CostSettingsFacade>(draft, store, *needs.budget);
    recording_ = std::make_unique<RecordingSettingsFacade>(draft, QString::fromStdString(Locales::current()));
    // Both are required: the rows take the speech models as their preparation source, and
    // modelPresent() dereferences engines_ without a check.
    if (needs.speechModels && needs.engines) makeSpellingHelpers(needs);
    // The onboarding test matters because restartWelcome() uses onboarding_ unchecked.
    if (needs.speechBenchmark && needs.onboarding) {
        help_ = std::make_unique<HelpSettingsFacade>(needs.loop, *needs.speechBenchmark, model, *this);
    }
    // Must stay last, since each get() copies the pointer as it is now and a section created
    // afterwards would remain null in the facade. Ownership stays with the unique pointers here.
    // The draft, shell rows, desktop and feedback window are always given, so saving, the desktop
    // search switch, the help links and the feedback button are always offered.
    settings_ =
        std::make_unique<SettingsFacade>(SettingsFacade::Faces{.updates = needs.updates,
                                                               .privacy = privacy_.get(),
                                                               .consent = needs.consent,
                                                               .draft = &draft,
                                                               .templates = templates_.get(),
                                                               .aiSetup = needs.aiSetup,
                                                               .ollamaSetup = needs.ollamaSetup,
                                                               .recordingSetup = needs.recordingSetup,
                                                               .recording = recording_.get(),
                                                               .helpRows = help_.get(),
                                                               .spellingHelper = spellingHelper_.get(),
                                                               .setupSpellingHelper = setupSpellingHelper_.get(),
                                                               .libraryBackup = needs.libraryBackup,
                                                               .assistant = needs.assistant,
                                                               .liveSpeakers = needs.liveSpeakers,
                                                               .callDetection = needs.callDetection,
                                                               .storage = needs.storage,
                                                               .privateModels = needs.privateModels,
                                                               .retention = retention_.get(),
                                                               .cost = cost_.get(),
                                                               .calendars = needs.calendars,
                                                               .devices = needs.recorderDevices,
                                                               .cloud = needs.recorderCloud,
                                                               .shellRows = &needs.shellRows,
                                                               .desktop = &desktop,
                                                               .feedback = &needs.feedback,
                                                               .supportAddress = QStringLiteral(NOLT_SUPPORT_ADDRESS)});
}

// Defined here, where the section headers are included, because a unique_ptr needs the complete
// type to delete what it holds.
SettingsParts::~SettingsParts() = default;

void SettingsParts::makeSpellingHelpers(Needs& needs) {
    SettingsDraft& draft = needs.draft;
    MeetingStore& store = needs.store;
    AppModel& model = needs.model;
    // The Recording tab's row edits the draft; the recording setup page's row the store at once.
    draftSpelling_ = std::make_unique<DraftSpellingHelper>(draft);
    // Both settings are created before the rows, because the lambda below is given them by
    // reference through a dereferenced pointer.
    storedSpelling_ = std::make_unique<StoredSpellingHelper>(store);
    // Captures needs by reference, so it must not be kept beyond this call. Passing *this as the
    // conditions lets each row ask modelPresent() and recording() of this object.
    auto face = [this, &needs](SpellingHelperSetting& setting) {
        return std::make_unique<SpellingHelperRowFacade>(SpellingHelperRowFacade::Sources{
            .loop = needs.loop, .preparation = *needs.speechModels, .setting = setting, .conditions = *this});
    };
    spellingHelper_ = face(*draftSpelling_);
    setupSpellingHelper_ = face(*storedSpelling_);
    // Dereferences both rows, so the subscriptions come only after both are made. It captures just
    // this, not needs, because it runs long after the constructor has returned.
    auto refresh = [this] {
        spellingHelper_->refresh();
        setupSpellingHelper_->refresh();
    };
    // Three inputs can alter what the rows show: an edit in the draft, a change in the stored
    // settings, and a recording starting or ending. Each one refreshes both rows, so neither has
    // to know which source it depends on.
    spellingHelperInputs_ += draft.draft().observe(refresh);
    spellingHelperInputs_ += store.settings().observe(refresh);
    spellingHelperInputs_ += model.activeID.observe(refresh);
}

void SettingsParts::revealLogs() { diagnostics_.revealLogs(desktop_); }

// Only offered with the first run's record (the Help tab is made with it).
void SettingsParts::restartWelcome() {
    onboarding_->send({OnboardingFlow::Event::Kind::restart});
    app_.activate();
}

void SettingsParts::openDemo() {
    app_.activate();
    shellRows_.openDemo();
}

// Requires engines to have been given at construction; there is no null test here.
bool SettingsParts::modelPresent(const std::string& version) const { return engines_->speechModelPresent(version); }

// A recording counts as running exactly while the model holds an active meeting ID. The same value
// is observed above, so the rows ask again when it changes.
bool SettingsParts::recording() const { return model_.activeID.get().has_value(); }

NotBuiltList SettingsParts::notBuilt() const {
    NotBuiltList list;
    // Uses the same contents() that decides the window's tabs, so this list and the window cannot
    // disagree. It is worked out on each call, so an update wrapper set later through setUpdates()
    // is taken into account.
    for (const SettingsTabs::Absent& tab : SettingsTabs::notShown(settings_->contents())) {
        list.add(NotBuiltList::Kind::settingsTab, tab.name, tab.area);
    }
    // Sections are listed separately from whole tabs and under their own kind, since a tab can be
    // shown while one of its sections is absent.
    for (const SettingsTabs::Absent& section : SettingsTabs::sectionsNotShown(settings_->contents())) {
        list.add(NotBuiltList::Kind::settingsSection, section.name, section.area);
    }
    return list;
}

}  // namespace nolt
