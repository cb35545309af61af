/*
 * Serves the exchanges and the sources of an answer to QML through two models of the same shape:
 * roleNames() names the roles, and value() maps a role to a field of the row, with an invalid
 * QVariant for an unknown role. A role must appear in both methods to reach a delegate.
 */
#include "MeetingQuestionListModels.h"

#include "app/base/qt/QtString.h"

namespace nolt {

QHash<int, QByteArray> MeetingQuestionListModel::roleNames() const {
    return {{questionIDRole, "questionID"},     {questionRole, "question"},         {answerRole, "answer"},
            {citesNothingRole, "citesNothing"}, {sourcesTitleRole, "sourcesTitle"}, {captionRole, "caption"}};
}

QVariant MeetingQuestionListModel::value(const QuestionRow& row, int role) const {
    switch (role) {
        case questionIDRole: return qtString(row.id);
        case questionRole: return qtString(row.question);
        case answerRole: return qtString(row.answer);
        case citesNothingRole: return row.citesNothing;
        case sourcesTitleRole: return qtString(row.sourcesTitle);
        case captionRole: return qtString(row.caption);
        default: return {};
    }
}

QHash<int, QByteArray> AnswerSourceListModel::roleNames() const {
    return {{numberRole, "number"},   {titleRole, "title"},   {excerptRole, "excerpt"},      {citedRole, "cited"},
            {changedRole, "changed"}, {actionRole, "action"}, {questionIDRole, "questionID"}};
}

QVariant AnswerSourceListModel::value(const AnswerSourceRow& row, int role) const {
    switch (role) {
        // The row's key is the source's number, so this role reads id.
        case numberRole: return row.id;
        case titleRole: return qtString(row.title);
        case excerptRole: return qtString(row.excerpt);
        case citedRole: return row.cited;
        case changedRole: return row.changed;
        case actionRole: return qtString(row.action);
        // The same for all sources of one exchange; together with the number it makes up the
        // arguments of the facade's act().
        case questionIDRole: return qtString(row.questionID);
        default: return {};
    }
}

}  // namespace nolt
