// The QML face of the People page (App.people): the browser's search and list, the selected
// person's page, the person editor and the conversations editor, and the removal
// confirmation. Every change of the stores or of the page comes back as one `changed` signal,
// after which the view reads everything again.
//
// Threads: the main thread. Everything in Services must outlive the facade.
#pragma once

#include <QObject>
#include <QString>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/base/Subscriptions.h"
#include "app/people/DemoMeetings.h"
#include "app/people/PersonConversationsEditor.h"
#include "app/people/PersonEditor.h"
#include "app/people/PersonPage.h"
#include "app/people/qt/PersonLinkRowValue.h"
#include "app/people/qt/PersonPageValue.h"
#include "app/people/qt/PersonRowValue.h"
#include "core/model/MeetingList.h"
#include "core/text/Collator.h"
#include "core/text/DateFormatter.h"

namespace nolt {

class MeetingStore;
class PeopleStore;

class PeopleFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.people.")
    // The browser.
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(QList<nolt::PersonRowValue> rows READ rows NOTIFY changed)
    Q_PROPERTY(QString emptyNote READ emptyNote NOTIFY changed)
    Q_PROPERTY(bool showsAddFirst READ showsAddFirst NOTIFY changed)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString footer READ footer CONSTANT)
    Q_PROPERTY(QString selectedID READ selectedID WRITE setSelectedID NOTIFY changed)
    Q_PROPERTY(QString emptyTitle READ emptyTitle CONSTANT)
    Q_PROPERTY(QString emptyDescription READ emptyDescription CONSTANT)
    // The person's page, while pageShown.
    Q_PROPERTY(bool pageShown READ pageShown NOTIFY changed)
    Q_PROPERTY(nolt::PersonPageValue page READ page NOTIFY changed)
    Q_PROPERTY(bool profileActionsEnabled READ canAdd NOTIFY changed)
    // The person editor, while editorOpen.
    Q_PROPERTY(bool editorOpen READ editorOpen NOTIFY changed)
    Q_PROPERTY(QString editorTitle READ editorTitle NOTIFY changed)
    Q_PROPERTY(QString editorName READ editorName WRITE setEditorName NOTIFY changed)
    Q_PROPERTY(QString editorAliases READ editorAliases WRITE setEditorAliases NOTIFY changed)
    Q_PROPERTY(QString editorNotes READ editorNotes WRITE setEditorNotes NOTIFY changed)
    Q_PROPERTY(bool canSavePerson READ canSavePerson NOTIFY changed)
    Q_PROPERTY(QString aliasesNote READ aliasesNote CONSTANT)
    Q_PROPERTY(QString privacyNote READ privacyNote CONSTANT)
    // The conversations editor, while linkerOpen.
    Q_PROPERTY(bool linkerOpen READ linkerOpen NOTIFY changed)
    Q_PROPERTY(QString linkerTitle READ linkerTitle NOTIFY changed)
    Q_PROPERTY(QString linkerExplanation READ linkerExplanation CONSTANT)
    Q_PROPERTY(QString linkerQuery READ linkerQuery WRITE setLinkerQuery NOTIFY changed)
    Q_PROPERTY(bool onlySuggestions READ onlySuggestions WRITE setOnlySuggestions NOTIFY changed)
    // One entry a shown conversation ("kind" "meeting") followed, while it is linked, by one a
    // named speaker of it ("kind" "speaker").
    Q_PROPERTY(QList<nolt::PersonLinkRowValue> linkerRows READ linkerRows NOTIFY changed)
    Q_PROPERTY(QString linkerEmpty READ linkerEmpty NOTIFY changed)
    Q_PROPERTY(bool linkerHasMore READ linkerHasMore NOTIFY changed)
    Q_PROPERTY(QString unavailableText READ unavailableText NOTIFY changed)
    Q_PROPERTY(QString sourceError READ sourceError NOTIFY changed)
    Q_PROPERTY(QString linkerFooter READ linkerFooter NOTIFY changed)
    Q_PROPERTY(bool canSaveLinks READ canAdd NOTIFY changed)
    Q_PROPERTY(QString noNamedSpeakers READ noNamedSpeakers CONSTANT)
    // The removal confirmation, while removeOpen.
    Q_PROPERTY(bool removeOpen READ removeOpen NOTIFY changed)
    Q_PROPERTY(QString removeTitle READ removeTitle CONSTANT)
    Q_PROPERTY(QString removeMessage READ removeMessage CONSTANT)

public:
    struct Services {
        MeetingStore& store;
        PeopleStore& people;
        PersonPage& page;
        // Left out of every people view.
        const DemoMeetings& demos;
        // The order of names; dates follow the person's date locale (DateFormatter::forUse).
        std::string locale;
        // A meeting's title as the library shows it (a recorder's default title as its device
        // and start time), for the conversation rows.
        std::function<std::string(const Meeting&)> displayTitle;
    };

    explicit PeopleFacade(Services services, QObject* parent = nullptr);
    ~PeopleFacade() override;

    QString search() const { return search_; }
    void setSearch(const QString& search);
    QList<PersonRowValue> rows() const;
    QString emptyNote() const;
    bool showsAddFirst() const;
    bool canAdd() const;
    QString error() const;
    QString footer() const;
    QString selectedID() const;
    void setSelectedID(const QString& id);
    QString emptyTitle() const;
    QString emptyDescription() const;

    bool pageShown() const;
    PersonPageValue page() const;

    bool editorOpen() const { return editor_ != nullptr; }
    QString editorTitle() const;
    QString editorName() const;
    void setEditorName(const QString& text);
    QString editorAliases() const;
    void setEditorAliases(const QString& text);
    QString editorNotes() const;
    void setEditorNotes(const QString& text);
    bool canSavePerson() const;
    QString aliasesNote() const;
    QString privacyNote() const;

    bool linkerOpen() const { return linker_ != nullptr; }
    QString linkerTitle() const;
    QString linkerExplanation() const;
    QString linkerQuery() const;
    void setLinkerQuery(const QString& text);
    bool onlySuggestions() const;
    void setOnlySuggestions(bool on);
    QList<PersonLinkRowValue> linkerRows() const;
    QString linkerEmpty() const;
    bool linkerHasMore() const;
    QString unavailableText() const;
    QString sourceError() const;
    QString linkerFooter() const;
    QString noNamedSpeakers() const;

    bool removeOpen() const { return removing_.has_value(); }
    QString removeTitle() const;
    QString removeMessage() const;

    Q_INVOKABLE void addPerson();
    Q_INVOKABLE void editPerson();
    Q_INVOKABLE void savePerson();
    Q_INVOKABLE void cancelEditor();
    Q_INVOKABLE void linkConversations();
    Q_INVOKABLE void setMeetingLinked(const QString& meetingID, bool linked);
    Q_INVOKABLE void setSpeakerLinked(const QString& meetingID, const QString& speakerID, bool linked);
    Q_INVOKABLE void showMoreConversations();
    Q_INVOKABLE void removeUnavailableLinks();
    Q_INVOKABLE void saveLinks();
    Q_INVOKABLE void cancelLinker();
    Q_INVOKABLE void askToRemove();
    Q_INVOKABLE void confirmRemove();
    Q_INVOKABLE void cancelRemove();
    // The page's actions; indices into the lists of `page`.
    Q_INVOKABLE void refreshSources();
    Q_INVOKABLE void copyPreparation();
    Q_INVOKABLE void showAllHistory();
    Q_INVOKABLE void openMeeting(const QString& meetingID);
    Q_INVOKABLE void openItem(const QString& section, int index);
    Q_INVOKABLE void listen(int index);

signals:
    void changed();

private:
    bool libraryBusy() const;
    MeetingList meetings() const;
    std::vector<ProjectHistory::Entry> sectionEntries(const QString& section) const;
    QString date(Timestamp time) const;

    Services services_;
    Collator order_;
    DateFormatter dates_;
    QString search_;
    std::unique_ptr<PersonEditor> editor_;
    std::unique_ptr<PersonConversationsEditor> linker_;
    std::optional<ContinuityPerson> removing_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
