/*
 * Turns the calendar center's state into values QML can bind to, and passes QML's commands back to
 * the center. The account rows are kept as a list that is rebuilt on each change of the state,
 * while the other changing properties read the center at the moment they are asked. Commands
 * return nothing: what they cause shows up through the observed state, which ends in changed().
 */
#include "app/calendar/qt/CalendarsSectionFacade.h"

#include "app/base/qt/QtString.h"

namespace nolt {

namespace {

// Copies one row with its calendars into Qt types. A row without a problem gets an empty string,
// so QML cannot tell a missing problem from an empty one.
CalendarAccountValue accountValue(const CalendarAccountRow& row) {
    QList<CalendarChoiceValue> calendars;
    for (const CalendarChoiceRow& calendar : row.calendars) {
        calendars.push_back(CalendarChoiceValue{
            .id = qtString(calendar.id), .name = qtString(calendar.name), .selected = calendar.selected});
    }
    // Designated initializers must follow the member order of CalendarAccountValue, so a new field
    // has to take the same place in both.
    return {.id = qtString(row.id),
            .label = qtString(row.label),
            .subtitle = qtString(row.subtitle),
            .problem = qtString(row.problem.value_or("")),
            .reconnect = row.reconnect,
            .tryAgain = row.tryAgain,
            .choiceNote = qtString(row.choiceNote),
            .disconnectTitle = qtString(row.disconnectTitle),
            .disconnectMessage = qtString(row.disconnectMessage),
            .calendars = calendars};
}

}  // namespace

CalendarsSectionFacade::CalendarsSectionFacade(CalendarCenter& center, QObject* parent)
    : QObject(parent), center_(center) {
    subscriptions_ += center_.state.observe([this] { update(); });
    // Fills the accounts at once, so the first read does not depend on a change of the state.
    update();
}

void CalendarsSectionFacade::update() {
    QList<CalendarAccountValue> next;
    for (const CalendarAccountRow& row : CalendarAccountRows::accounts(center_)) next.push_back(accountValue(row));
    // The list is replaced before the signal, because handlers of changed() read accounts() right
    // away. The signal goes out even when the rows are equal, since connecting, notice and the
    // nudge switches may have changed.
    accounts_ = std::move(next);
    emit changed();
}

QString CalendarsSectionFacade::introduction() const {
    return QStringLiteral(
        "See today's meetings on the home screen, start notes in one click, and get invitees' names "
        "as suggestions when you name speakers.");
}

QString CalendarsSectionFacade::localConnectTitle() const { return qtString(CalendarAccountRows::localConnectTitle); }

QString CalendarsSectionFacade::localConnectHelp() const { return qtString(CalendarAccountRows::localConnectHelp); }

// False while a connection to any provider is under way, and also once an account of this
// computer's calendars exists, so a second one cannot be started from the button.
bool CalendarsSectionFacade::localConnectEnabled() const {
    const CalendarCenter::State& state = center_.state.get();
    if (state.connecting) return false;
    return std::ranges::none_of(state.settings.accounts, [](const CalendarAccountRecord& account) {
        return account.provider == CalendarProviderKind::localCalendar;
    });
}

QString CalendarsSectionFacade::connectingText() const {
    const std::optional<CalendarProviderKind>& kind = center_.state.get().connecting;
    return kind ? QString::fromStdString(CalendarAccountRows::connectingText(*kind)) : QString();
}

QList<SignInButtonValue> CalendarsSectionFacade::signInButtons() const {
    QList<SignInButtonValue> buttons;
    for (const SignInButton& button : CalendarAccountRows::signInButtons(center_)) {
        buttons.push_back(SignInButtonValue{
            .kind = qtString(button.kind), .title = qtString(button.title), .help = qtString(button.help)});
    }
    return buttons;
}

QString CalendarsSectionFacade::signInNote() const {
    if (!CalendarAccountRows::noSignInConfigured(center_)) return {};
    return QStringLiteral(
        "Google and Outlook sign-in aren't set up in this build. The calendars on this computer "
        "work now, including Google and Exchange calendars that a program such as vdirsyncer "
        "keeps in a folder.");
}

void CalendarsSectionFacade::connectSignIn(const QString& kind) {
    center_.connect(CalendarProviderKind(kind.toStdString()));
}

void CalendarsSectionFacade::connectLocal() { center_.connect(CalendarProviderKind::localCalendar); }

void CalendarsSectionFacade::reconnect(const QString& accountID) {
    // QML knows only the account's id while connect() takes a provider, so the account is looked
    // up first. An unknown id does nothing.
    if (const CalendarAccountRecord* account = center_.account(accountID.toStdString()))
        center_.connect(account->provider);
}

void CalendarsSectionFacade::setCalendar(const QString& accountID, const QString& calendarID, bool selected) {
    // The center takes the calendar first and the account last, the reverse of this method's
    // order.
    center_.setCalendar(calendarID.toStdString(), selected, accountID.toStdString());
}

}  // namespace nolt
