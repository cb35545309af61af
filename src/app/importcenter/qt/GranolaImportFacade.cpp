/*
 * Presents the Granola import to QML as strings, a short preview list and one changed() signal.
 * The constructor does the wiring: new import state rebuilds the preview and signals, while
 * changes to the meetings, the library operation or the showing flag signal without rebuilding it
 * themselves. The property getters read the model on each call, so changed() is what makes QML
 * bindings read them again.
 */
#include "app/importcenter/qt/GranolaImportFacade.h"

#include "core/text/OutsideText.h"

#include "app/base/qt/QtString.h"
#include "core/text/DateFormatter.h"

namespace nolt {

namespace {

// The preview lists at most this many notes, whatever the export's size.
constexpr std::size_t kPreviewRows = 20;

}  // namespace

QHash<int, QByteArray> GranolaPreviewListModel::roleNames() const {
    return {{titleRole, "title"}, {detailRole, "detail"}};
}

QVariant GranolaPreviewListModel::value(const GranolaPreviewRow& row, int role) const {
    switch (role) {
        case titleRole: return qtString(row.title);
        case detailRole: return qtString(row.detail);
        default: return {};
    }
}

GranolaImportFacade::GranolaImportFacade(GranolaImport& model, Published<bool>& showing, MeetingStore& store,
                                         QObject* parent)
    : QObject(parent), model_(model), showing_(showing), preview_(this) {
    // The callbacks hold a bare `this`, so they must not run once the facade is gone. The preview
    // is assigned before the signal, so QML finds both up to date.
    auto refresh = [this] {
        std::vector<GranolaPreviewRow> rows;
        const std::vector<GranolaCSV::Row>& read = model_.state().get().rows;
        for (std::size_t at = 0; at < read.size() && at < kPreviewRows; ++at) {
            // The position serves as the id, which keeps notes with equal titles apart. The same
            // id can mean another note after the next export is read.
            rows.push_back({.id = std::to_string(at), .title = read[at].title, .detail = detailOf(read[at])});
        }
        preview_.assign(std::move(rows));
        emit changed();
    };
    subscriptions_ += model_.state().observe(refresh);
    // The summary and the import label count new notes, so they are read again when the meetings
    // change, though the export's rows stay the same.
    subscriptions_ += store.meetings().observe([this] { emit changed(); });
    subscriptions_ += store.libraryOperation().observe([this] { emit changed(); });
    // A sheet shown again starts empty.
    subscriptions_ += showing_.observe([this](bool shown) {
        // The reset comes before the signal, so QML next reads the state after it.
        if (shown) model_.reset();
        emit changed();
    });
}

// A note without a date starts with its first part, as in "summary · transcript"; one with neither
// date nor parts gives an empty line.
std::string GranolaImportFacade::detailOf(const GranolaCSV::Row& row) {
    std::vector<std::string> parts;
    if (row.createdAt) {
        parts.push_back(DateFormatter::forUse(DateFormatter::Use::day).format(*row.createdAt));
    }
    if (!row.enhancedNotes.empty()) parts.emplace_back("summary");
    if (!row.roughNotes.empty()) parts.emplace_back("my notes");
    if (!row.transcript.empty()) parts.emplace_back("transcript");
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += " · ";
        joined += part;
    }
    return joined;
}

QString GranolaImportFacade::summary() const {
    const GranolaImport::State& state = model_.state().get();
    if (state.fileName.empty()) return {};
    const std::size_t all = state.rows.size();
    const std::size_t fresh = model_.newRows().size();
    // With 12 notes read and 9 of them new, the line ends in "3 already here". Both counts are
    // unsigned, so newRows() must not return more than the rows read.
    return qtString(OutsideText::isolated(state.fileName) + " · " + GranolaImport::notesText(all) + " · " +
                    std::to_string(all - fresh) + " already here");
}

QString GranolaImportFacade::error() const {
    const std::optional<std::string>& error = model_.state().get().error;
    return error ? qtString(*error) : QString();
}

QString GranolaImportFacade::dateWarning() const { return qtString(model_.dateWarning()); }

QString GranolaImportFacade::finished() const {
    const std::optional<std::string>& finished = model_.state().get().finished;
    return finished ? qtString(*finished) : QString();
}

QString GranolaImportFacade::importLabel() const {
    return qtString("Import " + GranolaImport::notesText(model_.newRows().size(), "new "));
}

}  // namespace nolt
