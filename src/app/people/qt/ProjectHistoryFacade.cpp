/*
 * Presents the project history sheet to QML as Qt values and passes the person's edits back to it.
 * The facade keeps no copy of the sheet's state: getters read the sheet when called, and setters
 * change the sheet without emitting anything themselves. The signal comes from the constructor's
 * two observers, one on the window showing the sheet and one on the sheet's revision. Scopes,
 * kinds and rows cross over as list positions, which are range checked before use.
 */
#include "app/people/qt/ProjectHistoryFacade.h"

#include "app/base/qt/QtString.h"

namespace nolt {

namespace {

// setKindIndex() picks from this array by position, while kindIndex() goes by the enumerator's
// number, so the order here has to follow the enumerators' values, counted from 0.
constexpr ProjectHistory::Kind kinds[] = {ProjectHistory::Kind::decision, ProjectHistory::Kind::action,
                                          ProjectHistory::Kind::question};

}  // namespace

ProjectHistoryFacade::ProjectHistoryFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), dates_(DateFormatter::forUse(DateFormatter::Use::day)) {
    // The sheet is opened or closed before changed() goes out, so bindings that read again on the
    // signal find its new state.
    subscriptions_ += services_.showing.observe([this](bool showing) {
        if (showing)
            services_.sheet.open(services_.window.projectHistoryScope());
        else
            services_.sheet.close();
        emit changed();
    });
    subscriptions_ += services_.sheet.revision.observe([this] { emit changed(); });
}

QString ProjectHistoryFacade::explanation() const { return qtString(ProjectHistorySheet::explanation); }

QStringList ProjectHistoryFacade::scopeChoices() const {
    QStringList labels;
    for (const ProjectHistorySheet::ScopeChoice& choice : services_.sheet.scopeChoices())
        labels.append(qtString(choice.label));
    return labels;
}

int ProjectHistoryFacade::scopeIndex() const {
    const std::vector<ProjectHistorySheet::ScopeChoice> choices = services_.sheet.scopeChoices();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].scope == services_.sheet.scope()) return static_cast<int>(i);
    }
    // No choice matches the sheet's scope; position 0 stands in, so it does not prove that the
    // first scope is chosen.
    return 0;
}

void ProjectHistoryFacade::setScopeIndex(int index) {
    const std::vector<ProjectHistorySheet::ScopeChoice> choices = services_.sheet.scopeChoices();
    // A position outside the list, such as the -1 of a combo box without a selection, is ignored,
    // and so is the present one, which a binding may write back.
    if (index < 0 || static_cast<std::size_t>(index) >= choices.size() || index == scopeIndex()) return;
    services_.sheet.setScope(choices[static_cast<std::size_t>(index)].scope);
}

QStringList ProjectHistoryFacade::kindChoices() const {
    QStringList labels{QStringLiteral("All types")};
    for (ProjectHistory::Kind kind : kinds) labels.append(qtString(ProjectHistory::title(kind)));
    return labels;
}

int ProjectHistoryFacade::kindIndex() const {
    const std::optional<ProjectHistory::Kind> kind = services_.sheet.kind();
    // Position 0 is "All types", so kinds move up by one: the kind numbered 1 is at position 2.
    return kind ? static_cast<int>(*kind) + 1 : 0;
}

void ProjectHistoryFacade::setKindIndex(int index) {
    // The bound 3 is the length of kinds, as index 3 reads kinds[2]; it has to grow with the
    // array.
    if (index == kindIndex() || index < 0 || index > 3) return;
    services_.sheet.setKind(index == 0 ? std::nullopt : std::optional(kinds[index - 1]));
}

QString ProjectHistoryFacade::query() const { return qtString(services_.sheet.query()); }
void ProjectHistoryFacade::setQuery(const QString& query) {
    if (query.toStdString() != services_.sheet.query()) services_.sheet.setQuery(query.toStdString());
}

QList<HistoryRowValue> ProjectHistoryFacade::rows() const {
    QList<HistoryRowValue> list;
    // Rows keep the order of shown(), since listen() and openSource() find the entry by its row
    // number.
    for (const ProjectHistory::Entry& entry : services_.sheet.shown()) {
        QString status;
        if (entry.kind == ProjectHistory::Kind::action)
            status = entry.completed ? "Completed in Nolt" : "Pending in Nolt";
        list.append(HistoryRowValue{.kind = qtString(ProjectHistory::title(entry.kind)),
                                    .status = status,
                                    .date = qtString(dates_.format(entry.date)),
                                    .text = qtString(entry.text),
                                    .planning = qtString(entry.planningText()),
                                    .source = qtString(entry.meetingTitle + " \u00B7 " + entry.timestamp())});
    }
    return list;
}

// QML gets an empty string when there is no error.
QString ProjectHistoryFacade::error() const { return qtString(services_.sheet.error().value_or("")); }
QString ProjectHistoryFacade::footer() const { return qtString(services_.sheet.footer()); }
QString ProjectHistoryFacade::copyLabel() const {
    return services_.sheet.copied() ? QStringLiteral("Copied") : QStringLiteral("Copy shown history");
}
QString ProjectHistoryFacade::earlierNote() const {
    return services_.sheet.hasEarlierItems() ? qtString(ProjectHistorySheet::earlierItems) : QString();
}
QString ProjectHistoryFacade::footnote() const { return qtString(ProjectHistorySheet::footnote); }

void ProjectHistoryFacade::listen(int index) {
    // The list is read again at the click: a row number now past its end does nothing, and one
    // within it opens the entry that stands there now.
    const std::vector<ProjectHistory::Entry> shown = services_.sheet.shown();
    if (index >= 0 && static_cast<std::size_t>(index) < shown.size())
        services_.sheet.openSource(shown[static_cast<std::size_t>(index)], true);
}

void ProjectHistoryFacade::openSource(int index) {
    const std::vector<ProjectHistory::Entry> shown = services_.sheet.shown();
    if (index >= 0 && static_cast<std::size_t>(index) < shown.size())
        services_.sheet.openSource(shown[static_cast<std::size_t>(index)], false);
}

}  // namespace nolt
