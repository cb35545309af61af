// The questions sheet's lists: the exchanges of the meeting, keyed by the question's id, and
// the numbered sources of one exchange, keyed by their number.
//
// Threads: the main thread.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <string>

#include "app/base/qt/KeyedListModel.h"

namespace nolt {

struct QuestionRow {
    std::string id;
    std::string question;
    std::string answer;
    bool citesNothing = false;
    std::string sourcesTitle;
    std::string caption;
    bool operator==(const QuestionRow&) const = default;
};

struct AnswerSourceRow {
    int id = 0;  // its number
    std::string title;
    std::string excerpt;
    bool cited = false;
    bool changed = false;
    // "Play", "Open" or empty.
    std::string action;
    std::string questionID;
    bool operator==(const AnswerSourceRow&) const = default;
};

class MeetingQuestionListModel : public KeyedListModel<QuestionRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingQuestions.exchanges.")

public:
    enum Role {
        questionIDRole = Qt::UserRole + 1,
        questionRole,
        answerRole,
        citesNothingRole,
        sourcesTitleRole,
        captionRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const QuestionRow& row, int role) const override;
};

class AnswerSourceListModel : public KeyedListModel<AnswerSourceRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.meetingQuestions.sources().")

public:
    enum Role {
        numberRole = Qt::UserRole + 1,
        titleRole,
        excerptRole,
        citedRole,
        changedRole,
        actionRole,
        questionIDRole
    };
    using KeyedListModel::KeyedListModel;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant value(const AnswerSourceRow& row, int role) const override;
};

}  // namespace nolt
