/*
 * Rebuilds the questions sheet's lists from the meeting at each change and forwards actions by id.
 * refresh() fills one list of exchanges and one source model per question, and sources() hands out
 * such a model by the question's id. Models are carried over from one refresh to the next, so that
 * a pointer held by QML keeps its meaning while the question exists.
 */
#include "MeetingQuestionsFacade.h"

#include "app/base/qt/QtString.h"
#include "core/text/DateFormatter.h"

namespace nolt {

namespace {

// Names the provider and the time of asking, with a middle dot between; the model's own name is
// not included.
std::string caption(const MeetingQuestion& question) {
    return std::string(question.model.provider().displayName()) + " · " +
           DateFormatter::forUse(DateFormatter::Use::dayAndTime).format(question.askedAt);
}

std::string actionTitle(MeetingQuestionsSheet::SourceRow::Action action) {
    switch (action) {
        case MeetingQuestionsSheet::SourceRow::Action::play: return "Play";
        case MeetingQuestionsSheet::SourceRow::Action::open: return "Open";
        case MeetingQuestionsSheet::SourceRow::Action::none: return "";
    }
    // Not reached by the three listed values, but needed for one outside them. Leaving out a
    // default case lets the compiler warn when an action is added to the enum.
    return "";
}

}  // namespace

MeetingQuestionsFacade::MeetingQuestionsFacade(MeetingQuestionsSheet& sheet, QObject* parent)
    : QObject(parent), sheet_(sheet) {
    subscriptions_ = sheet_.observe([this] { refresh(); });
    // Fills the lists at once, so that a meeting already shown does not wait for the first change.
    refresh();
}

void MeetingQuestionsFacade::refresh() {
    std::vector<QuestionRow> rows;
    std::map<std::string, std::unique_ptr<AnswerSourceListModel>> kept;
    // Without a meeting, rows and kept stay empty, which clears the exchanges and drops the source
    // models below.
    if (const Meeting* meeting = sheet_.meeting()) {
        for (const MeetingQuestion& question : meeting->questions) {
            const std::string id = question.id.text();
            rows.push_back({.id = id,
                            .question = question.question,
                            .answer = MeetingQuestionsSheet::answerText(question),
                            .citesNothing = MeetingQuestionsSheet::citesNothing(question),
                            .sourcesTitle = MeetingQuestionsSheet::sourcesTitle(question),
                            .caption = caption(question)});
            std::vector<AnswerSourceRow> sources;
            for (const MeetingQuestionsSheet::SourceRow& source : sheet_.sources(question)) {
                sources.push_back({.id = source.number,
                                   .title = source.title,
                                   .excerpt = source.excerpt,
                                   .cited = source.cited,
                                   .changed = source.changed,
                                   .action = actionTitle(source.action),
                                   .questionID = id});
            }
            auto found = sources_.find(id);
            // A question already known keeps its model, so the address stays the same and its
            // views just see new rows; a question seen for the first time gets a fresh model.
            std::unique_ptr<AnswerSourceListModel> model =
                found != sources_.end() ? std::move(found->second) : std::make_unique<AnswerSourceListModel>();
            model->assign(std::move(sources));
            kept.emplace(id, std::move(model));
        }
    }
    exchanges_.assign(std::move(rows));
    // Destroys the models that were not moved into kept, those of questions no longer in the
    // meeting.
    sources_ = std::move(kept);
    emit changed();
}

QString MeetingQuestionsFacade::title() const { return qtString(MeetingQuestionsSheet::title); }
QString MeetingQuestionsFacade::subtitle() const { return qtString(sheet_.subtitle()); }
QString MeetingQuestionsFacade::emptyTitle() const { return qtString(MeetingQuestionsSheet::emptyTitle); }
QString MeetingQuestionsFacade::emptyDescription() const { return qtString(MeetingQuestionsSheet::emptyDescription); }
QString MeetingQuestionsFacade::caution() const { return qtString(MeetingQuestionsSheet::caution); }
QString MeetingQuestionsFacade::noCitation() const { return qtString(MeetingQuestionsSheet::noCitation); }
QString MeetingQuestionsFacade::providerNotice() const { return qtString(sheet_.providerNotice()); }

QString MeetingQuestionsFacade::error() const {
    const std::optional<std::string> error = sheet_.error();
    // No error is passed to QML as an empty string.
    return error ? qtString(*error) : QString();
}

QString MeetingQuestionsFacade::draft() const { return qtString(sheet_.draft.get()); }

AnswerSourceListModel* MeetingQuestionsFacade::sources(const QString& questionID) {
    const auto found = sources_.find(questionID.toStdString());
    // An id that is not in the map gets none_, a model and not null, so a view can bind to the
    // result either way.
    return found != sources_.end() ? found->second.get() : &none_;
}

void MeetingQuestionsFacade::removeQuestion(const QString& questionID) {
    // Text that does not parse as a UUID leaves the sheet untouched.
    if (const std::optional<UUID> id = UUID::parse(questionID.toStdString())) sheet_.removeQuestion(*id);
}

void MeetingQuestionsFacade::act(const QString& questionID, int number) {
    // The number is the source's own number, which the list gives as its number role, and not a
    // row index. It is looked up within one question, so the id must come with it.
    if (const std::optional<UUID> id = UUID::parse(questionID.toStdString())) sheet_.act(*id, number);
}

}  // namespace nolt
