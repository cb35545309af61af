/*
 * Bridges the term note sheet to QML: text and error reads go straight to the sheet's form, and
 * edits go back through its setters. The seconds field is the exception, because its text is kept
 * here in secondsText_ and only the parsed number reaches the sheet. That text is filled from the
 * form when the sheet goes from closed to open, and after that only typing changes it.
 */
#include "MeetingTermNoteFacade.h"

#include "app/base/qt/QtString.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace nolt {

namespace {

// One fraction digit at most, none for a whole second: "30", "12.5" (in the locale's form).
QString decimal(double value) {
    // Rounding comes first, so the digit count is chosen from the value shown: 29.96 becomes 30.0
    // and prints without a fraction, while 12.54 becomes 12.5 and keeps one digit.
    const double tenths = std::round(value * 10) / 10;
    return QLocale().toString(tenths, 'f', tenths == std::floor(tenths) ? 0 : 1);
}

}  // namespace

MeetingTermNoteFacade::MeetingTermNoteFacade(MeetingTermNoteSheet& sheet, QObject* parent)
    : QObject(parent), sheet_(sheet) {
    subscriptions_ = sheet_.observe([this] {
        // Only the step from closed to open refills the text. Notifications while the sheet stays
        // open, such as those following an edit, leave it as typed.
        if (sheet_.open() && !wasOpen_) secondsText_ = decimal(sheet_.form.get().meetingSeconds);
        wasOpen_ = sheet_.open();
        emit changed();
    });
    // A sheet that is already open counts as seen; otherwise its next notification would look like
    // an opening and overwrite typed text.
    wasOpen_ = sheet_.open();
    if (wasOpen_) secondsText_ = decimal(sheet_.form.get().meetingSeconds);
}

QString MeetingTermNoteFacade::title() const { return qtString(MeetingTermNoteSheet::title); }
QString MeetingTermNoteFacade::explanation() const { return qtString(MeetingTermNoteSheet::explanation); }
QString MeetingTermNoteFacade::heardAsPlaceholder() const { return qtString(MeetingTermNoteSheet::heardAsPlaceholder); }
QString MeetingTermNoteFacade::canonicalPlaceholder() const {
    return qtString(MeetingTermNoteSheet::canonicalPlaceholder);
}
QString MeetingTermNoteFacade::secondsLabel() const { return qtString(MeetingTermNoteSheet::secondsLabel); }
QString MeetingTermNoteFacade::secondsName() const { return qtString(MeetingTermNoteSheet::secondsName); }
QString MeetingTermNoteFacade::timeHint() const { return qtString(MeetingTermNoteSheet::timeHint); }

QString MeetingTermNoteFacade::heardAs() const { return qtString(sheet_.form.get().heardAs); }
void MeetingTermNoteFacade::setHeardAs(const QString& text) { sheet_.setHeardAs(text.toStdString()); }
QString MeetingTermNoteFacade::canonical() const { return qtString(sheet_.form.get().canonical); }
void MeetingTermNoteFacade::setCanonical(const QString& text) { sheet_.setCanonical(text.toStdString()); }

QString MeetingTermNoteFacade::seconds() const { return secondsText_; }

void MeetingTermNoteFacade::setSeconds(const QString& text) {
    // Stored untrimmed and before the sheet is told, so a changed() raised by that call already
    // reads back what was typed.
    secondsText_ = text;
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    // NaN stands for text that does not parse, an empty field included, so the sheet does not keep
    // an earlier valid number that is no longer displayed.
    sheet_.setMeetingSeconds(ok ? value : std::numeric_limits<double>::quiet_NaN());
}

QString MeetingTermNoteFacade::error() const {
    const std::optional<std::string>& error = sheet_.form.get().error;
    return error ? qtString(*error) : QString();
}

}  // namespace nolt
