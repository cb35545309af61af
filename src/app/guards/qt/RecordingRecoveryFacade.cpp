/*
 * Builds the cards of a window that lists unfinished recordings, and starts processing for them.
 * Opening the window or changing the library runs checkFiles(), which looks for the audio files on
 * the workers and puts the result in present_. rebuild() then joins present_, the store, the
 * search text and the attention filter into values_ and emits changed(), which covers all the
 * properties at once. Changes that cannot affect the files, such as typing or other work starting,
 * go straight to rebuild().
 */
#include "app/guards/qt/RecordingRecoveryFacade.h"

#include "core/text/OutsideText.h"

#include "app/base/qt/QtString.h"
#include "app/store/SavedAudioVersion.h"
#include "core/async/Awaitables.h"
#include "core/text/DateFormatter.h"

namespace nolt {

namespace {

// Joins both ids, as a part is looked up together with its meeting. checkFiles() and list() must
// build the key the same way, or present files would count as missing.
std::string keyOf(const Meeting& meeting, const AudioArtifact& part) {
    return meeting.id.text() + "|" + part.id.text();
}

}  // namespace

RecordingRecoveryFacade::RecordingRecoveryFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), present_(std::make_shared<std::unordered_set<std::string>>()),
      tasks_(services_.loop) {
    subscriptions_ += services_.shown.observe([this](bool shown) {
        if (!shown) {
            emit changed();
            return;
        }
        // Each opening starts without the search, filter and result text of the last one.
        query_.clear();
        attentionOnly_ = false;
        lastResult_.clear();
        // The cards come once the files are read; until then the window shows none.
        values_.clear();
        emit changed();
        checkFiles();
    });
    subscriptions_ += services_.store.meetings().observe([this] {
        if (shown()) checkFiles();
    });
    const auto later = [this] {
        if (shown()) rebuild();
    };
    // Activity and library operations change whether the buttons may be used, not which files
    // exist, so the cards are rebuilt without reading the disk.
    services_.model.observeActivity(subscriptions_, later);
    subscriptions_ += services_.store.libraryOperation().observe(later);
}

// Collects paths on the main thread, where the store may be read, and hands the workers a list of
// their own. A part without a path is left out and so counts as not present.
void RecordingRecoveryFacade::checkFiles() {
    // The paths are found here; only their reading waits on the disk, on the workers.
    auto paths = std::make_shared<std::vector<std::pair<std::string, std::filesystem::path>>>();
    for (const Meeting& meeting : services_.store.meetings().get()) {
        for (const AudioArtifact& part : meeting.availableAudio()) {
            if (std::optional<std::filesystem::path> file = services_.store.repository().audioURL(meeting, part)) {
                paths->emplace_back(keyOf(meeting, part), std::move(*file));
            }
        }
    }
    // Numbers the checks so that late results can be told apart. If the library changes while
    // check 1 is reading, check 2 starts; when 1 returns, it finds checks_ at 2 and drops its
    // result.
    const std::uint64_t check = ++checks_;
    tasks_.spawn([this, paths, check]() -> Task<void> {
        auto read = [paths, &files = services_.files] {
            auto present = std::make_shared<std::unordered_set<std::string>>();
            for (const auto& [key, file] : *paths) {
                if (SavedAudioVersion::of(files, file)) present->insert(key);
            }
            return present;
        };
        std::shared_ptr<std::unordered_set<std::string>> present = co_await runOn(services_.workers, std::move(read));
        // A later check supersedes this one.
        if (check != checks_) co_return;
        // Replaces the set as a whole and does not alter the old one, which a predicate made in
        // list() may still hold.
        present_ = std::move(present);
        rebuild();
    });
}

std::vector<RecordingRecovery::Item> RecordingRecoveryFacade::list(std::string_view query) const {
    std::vector<const Meeting*> meetings;
    for (const Meeting& meeting : services_.store.meetings().get()) meetings.push_back(&meeting);
    const std::shared_ptr<const std::unordered_set<std::string>> present = present_;
    return RecordingRecovery::items(meetings, query, [present](const Meeting& meeting, const AudioArtifact& part) {
        return present->contains(keyOf(meeting, part));
    });
}

// Reads no files, so it is cheap enough to run on each keystroke. The whole list is replaced and
// changed() comes last, when QML can read a finished state.
void RecordingRecoveryFacade::rebuild() {
    QList<RecoveryItemValue> values;
    const bool waiting = busy();
    const DevicePreferences& device = services_.store.settings().get().device;
    const DateFormatter dates = DateFormatter::forUse(DateFormatter::Use::day);
    for (const RecordingRecovery::Item& item : list(query_.toStdString())) {
        if (attentionOnly_ && item.kind != RecordingRecovery::Kind::attention) continue;
        const Meeting& meeting = item.meeting;
        // Parts the meeting still lists but no longer has available: with 3 in audio and 1
        // available, 2 are shown as removed.
        const int removed = static_cast<int>(meeting.audio.size() - meeting.availableAudio().size());
        RecoveryItemValue value;
        value.meetingID = qtString(meeting.id.text());
        value.meetingTitle = qtString(meeting.title);
        value.date = qtString(dates.format(meeting.createdAt));
        value.attention = item.kind == RecordingRecovery::Kind::attention;
        value.title = qtString(item.title);
        value.detail = qtString(item.detail);
        value.counts = QStringLiteral("%1 saved \u00b7 %2 unavailable \u00b7 %3 removed")
                           .arg(item.savedCount)
                           .arg(item.missingCount)
                           .arg(removed);
        // Audio still to be transcribed comes first, even for a failed meeting; "Retry notes" is
        // for a failure with no audio step left.
        value.processTitle = item.transcribeAudio                      ? QStringLiteral("Process saved audio")
                             : meeting.state == Meeting::State::failed ? QStringLiteral("Retry notes")
                                                                       : QStringLiteral("Create notes");
        // Other work turns off the button alone. The description and help below go by
        // item.canProcess, so they keep their text while the button waits.
        value.canProcess = item.canProcess && !waiting;
        const std::string description = RecordingRecovery::processingDescription(item, device);
        value.description = item.canProcess ? qtString(description) : QString();
        value.processHelp =
            item.canProcess ? qtString(description)
            : item.missingCount == 0
                ? QStringLiteral("Open the meeting to add notes or a recording before trying again.")
                : QStringLiteral(
                      "Restore the unavailable audio before processing. Notes and transcripts remain available.");
        values.push_back(std::move(value));
    }
    values_ = std::move(values);
    emit changed();
}

void RecordingRecoveryFacade::setQuery(const QString& query) {
    if (query == query_) return;
    query_ = query;
    rebuild();
}

void RecordingRecoveryFacade::setAttentionOnly(bool only) {
    if (only == attentionOnly_) return;
    attentionOnly_ = only;
    rebuild();
}

bool RecordingRecoveryFacade::busy() const {
    const AppModel& model = services_.model;
    return model.activity().actionBlocked() || services_.store.libraryOperation().get();
}

QString RecordingRecoveryFacade::emptyTitle() const {
    return query_.isEmpty() ? QStringLiteral("No unfinished recordings here") : QStringLiteral("No matching meetings");
}

QString RecordingRecoveryFacade::emptyDetail() const {
    return query_.isEmpty() ? QStringLiteral(
                                  "Your current recordings are processed or have no work to retry. You can "
                                  "still open any meeting in the library.")
                            : QStringLiteral("Try another meeting name or turn off the attention filter.");
}

// Counts the cards left after search and filter. 1 gives "1 meeting", while 0 and 2 give "0
// meetings" and "2 meetings".
QString RecordingRecoveryFacade::footer() const {
    const qsizetype count = values_.size();
    return QStringLiteral("%1 meeting%2 \u00b7 Your source recordings are kept according to Settings \u2192 Privacy.")
        .arg(count)
        .arg(count == 1 ? QString() : QStringLiteral("s"));
}

void RecordingRecoveryFacade::close() { services_.shown.set(false); }

// An id that does not parse or is no longer in the library does nothing and leaves the window
// open. Otherwise the focus is set before the window closes.
void RecordingRecoveryFacade::open(const QString& meetingID) {
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    const Meeting* meeting = id ? services_.store.meeting(*id) : nullptr;
    if (!meeting) return;
    services_.passageFocus.set(PassageFocus{.meetingID = *id, .showsEnhancedNote = !meeting->enhancedNotes.empty()});
    close();
}

// Checks busy() and canProcess again, because the card that was clicked may be older than the
// present state. The item is looked up without the search text or the attention filter, so a card
// that has just been filtered out can still be processed.
void RecordingRecoveryFacade::process(const QString& meetingID) {
    if (busy()) return;
    const std::optional<UUID> id = UUID::parse(meetingID.toStdString());
    if (!id) return;
    for (const RecordingRecovery::Item& item : list({})) {
        if (item.meeting.id != *id) continue;
        if (!item.canProcess) return;
        // Set and announced before the task is spawned, so the window shows the progress text
        // ahead of any result.
        lastResult_ = qtString("Processing " + OutsideText::isolated(item.meeting.title) + "\u2026");
        emit changed();
        tasks_.spawn(run(*id, item.transcribeAudio));
        return;
    }
}

// Takes the id by value, as the coroutine outlives the call that started it.
Task<void> RecordingRecoveryFacade::run(UUID meetingID, bool transcribeAudio) {
    co_await services_.model.process(meetingID, transcribeAudio, std::nullopt, false);
    // Looked up only after the wait, since the library can change meanwhile; a meeting deleted by
    // then just clears the text. The outcome is judged by the meeting's state.
    const Meeting* meeting = services_.store.meeting(meetingID);
    if (!meeting) {
        lastResult_.clear();
    } else if (meeting->state == Meeting::State::ready) {
        lastResult_ = qtString(meeting->title + " is ready. Open the meeting to review its note against the source.");
    } else {
        lastResult_ = qtString(meeting->error.value_or("Processing did not finish. Your saved work is kept."));
    }
    // Also emits changed(), which is what brings lastResult_ to QML.
    rebuild();
}

}  // namespace nolt
