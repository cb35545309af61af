// The QML face of the Settings window's templates tab and of its starter browser, over the
// window's draft: the rows of the draft's note templates, the new-meeting picker with its
// options, the adding controls (enabled below the limit), the edits of one template by its id,
// and the browser's sheet flag, catalogue, selected starter and "Add template". Every edit
// changes the draft only. `desktop` opens a starter's guide page in the browser. Main thread;
// the draft must outlive the facade.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "app/base/Subscriptions.h"
#include "app/settings/qt/NoteTemplateListModel.h"
#include "app/settings/qt/StarterEntry.h"
#include "app/settings/qt/StarterValue.h"
#include "app/settings/qt/TemplateChoice.h"
#include "app/settings/qt/TemplateTexts.h"

namespace nolt {

class Desktop;
class SettingsDraft;

class TemplateSettingsFacade : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached through App.settings.templates.")
    Q_PROPERTY(nolt::NoteTemplateListModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY changed)
    Q_PROPERTY(QString newMeetingChoice READ newMeetingChoice NOTIFY changed)
    Q_PROPERTY(QList<nolt::TemplateChoice> newMeetingOptions READ newMeetingOptions NOTIFY changed)
    Q_PROPERTY(int newMeetingIndex READ newMeetingIndex NOTIFY changed)
    Q_PROPERTY(QList<nolt::TemplateChoice> presets READ presets CONSTANT)
    // The tab's and the browser's fixed texts.
    Q_PROPERTY(nolt::TemplateTexts texts READ texts CONSTANT)
    Q_PROPERTY(bool browsing READ browsing NOTIFY browsingChanged)
    Q_PROPERTY(QList<nolt::StarterEntry> starters READ starters CONSTANT)
    Q_PROPERTY(QString selectedStarter READ selectedStarter NOTIFY browsingChanged)
    Q_PROPERTY(nolt::StarterValue starter READ starter NOTIFY browsingChanged)
    Q_PROPERTY(bool canAddStarter READ canAddStarter NOTIFY browsingChanged)
    Q_PROPERTY(QString starterCaption READ starterCaption NOTIFY browsingChanged)

public:
    TemplateSettingsFacade(SettingsDraft& draft, QString locale, Desktop& desktop, QObject* parent = nullptr);

    NoteTemplateListModel* rows() { return &rows_; }
    bool canAdd() const;
    QString newMeetingChoice() const;
    QList<TemplateChoice> newMeetingOptions() const;
    // The option of newMeetingChoice among newMeetingOptions.
    int newMeetingIndex() const;
    // One per preset (its title and raw value), in preset order, for "Create from preset".
    QList<TemplateChoice> presets() const;
    TemplateTexts texts() const;

    Q_INVOKABLE void chooseForNewMeetings(const QString& value);
    Q_INVOKABLE void addCopy(const QString& presetValue);
    Q_INVOKABLE void addBlank();
    Q_INVOKABLE void setTitle(const QString& id, const QString& title);
    Q_INVOKABLE void setOutline(const QString& id, const QString& outline);
    Q_INVOKABLE void setGuidance(const QString& id, const QString& guidance);
    Q_INVOKABLE void remove(const QString& id);

    // The starter browser. Opening selects the catalogue's first starter.
    bool browsing() const { return browsing_; }
    Q_INVOKABLE void browse();
    Q_INVOKABLE void closeBrowser();
    // One per starter, in catalogue order.
    QList<StarterEntry> starters() const;
    QString selectedStarter() const { return selected_; }
    Q_INVOKABLE void selectStarter(const QString& id);
    // The selected starter, its outline trimmed; none without a selection.
    StarterValue starter() const;
    bool canAddStarter() const;
    QString starterCaption() const;
    // Adds a copy of the selected starter to the draft and closes the browser; nothing at the
    // limit or without a selection.
    Q_INVOKABLE void addStarter();
    Q_INVOKABLE void openGuide();

signals:
    void changed();
    void browsingChanged();

private:
    void refresh();

    SettingsDraft& draft_;
    QString locale_;
    Desktop& desktop_;
    NoteTemplateListModel rows_;
    bool browsing_ = false;
    QString selected_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
