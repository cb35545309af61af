// An entry of the templates tab's new-meeting picker or its preset menu: what it shows and the
// value it stands for.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace nolt {

struct TemplateChoice {
    Q_GADGET
    QML_VALUE_TYPE(templateChoice)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString value MEMBER value)
public:
    QString label;
    QString value;

    bool operator==(const TemplateChoice&) const = default;
};

}  // namespace nolt
