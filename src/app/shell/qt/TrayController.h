// The tray item of the running app: its image, accessible tool tip and menu follow the app
// model's recording state, today's calendar meetings and the updater's waiting message, and each
// menu row runs its action. Rows whose action this build does not offer are left out. Without a tray host on the
// desktop the item is simply not shown. Main thread; the sources must outlive the controller.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/calendar/CalendarOverview.h"
#include "app/calendar/UpcomingMeetings.h"
#include "app/shell/TrayStatus.h"
#include "core/base/Clock.h"

namespace nolt {

class AppModel;
class AppUpdater;
class Tray;

class TrayController : public QObject {
    Q_OBJECT

public:
    // Starts notes for one of today's meetings, named by its event's key; the shell's services
    // answer it over the nudges.
    class NotesStarter {
    public:
        virtual ~NotesStarter() = default;
        virtual void startNotesFor(const std::string& eventKey) = 0;
    };

    struct Sources {
        AppModel* model = nullptr;
        AppUpdater* updater = nullptr;
        // Today's meetings and the clock their times are read by; their "Start notes for" rows
        // are offered with `notes`.
        const Published<CalendarOverview>* calendar = nullptr;
        const Clock* clock = nullptr;
        NotesStarter* notes = nullptr;
    };
    using Actions = std::map<TrayRow::Action, std::function<void()>>;

    static constexpr int iconSize = 64;

    TrayController(Tray& tray, Sources sources, Actions actions, QObject* parent = nullptr);
    ~TrayController() override;

    TrayInputs inputs() const;
    // The rows shown now, offered actions only.
    const std::vector<TrayRow>& rows() const { return rows_; }

private:
    void refresh();
    bool offered(const TrayRow& row) const;
    // Rebuilds the menu when the next listed meeting starts, whose time then reads "Now".
    void refreshAtNextStart();

    Tray& tray_;
    Sources sources_;
    UpcomingMeetings upcoming_;
    Actions actions_;
    std::vector<TrayRow> rows_;
    QTimer nextStart_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
