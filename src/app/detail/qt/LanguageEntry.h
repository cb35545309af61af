// An entry of the transcript's language menu: its label, or a divider.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct LanguageEntry {
    Q_GADGET
    QML_VALUE_TYPE(languageEntry)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool divider MEMBER divider)
public:
    QString label;
    bool divider = false;

    bool operator==(const LanguageEntry&) const = default;
};

}  // namespace nolt
