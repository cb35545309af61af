#include "MeetingQuestionListModels.h"

namespace nolt {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

QHash<int, QByteArray> MeetingQuestionListModel::roleNames() const {
    return {{questionIDRole, "questionID"},     {questionRole, "question"},         {answerRole, "answer"},
            {citesNothingRole, "citesNothing"}, {sourcesTitleRole, "sourcesTitle"}, {captionRole, "caption"}};
}

QVariant MeetingQuestionListModel::value(const QuestionRow& row, int role) const {
    switch (role) {
        case questionIDRole: return q(row.id);
        case questionRole: return q(row.question);
        case answerRole: return q(row.answer);
        case citesNothingRole: return row.citesNothing;
        case sourcesTitleRole: return q(row.sourcesTitle);
        case captionRole: return q(row.caption);
        default: return {};
    }
}

QHash<int, QByteArray> AnswerSourceListModel::roleNames() const {
    return {{numberRole, "number"}, {titleRole, "title"},     {excerptRole, "excerpt"},
            {citedRole, "cited"},   {changedRole, "changed"}, {actionRole, "action"},
            {questionIDRole, "questionID"}};
}

QVariant AnswerSourceListModel::value(const AnswerSourceRow& row, int role) const {
    switch (role) {
        case numberRole: return row.id;
        case titleRole: return q(row.title);
        case excerptRole: return q(row.excerpt);
        case citedRole: return row.cited;
        case changedRole: return row.changed;
        case actionRole: return q(row.action);
        case questionIDRole: return q(row.questionID);
        default: return {};
    }
}

}  // namespace nolt
