// Each call app's switch, one property per app named by its stored kind, so that a view reads
// `switches[kind]`.
//
// Threads: a plain value, made and read on the main thread.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "app/nudges/CallAppKind.h"

namespace nolt {

struct CallSwitchesValue {
    Q_GADGET
    QML_VALUE_TYPE(callSwitchesValue)
    Q_PROPERTY(bool zoom MEMBER zoom)
    Q_PROPERTY(bool teams MEMBER teams)
    Q_PROPERTY(bool faceTime MEMBER faceTime)
    Q_PROPERTY(bool slack MEMBER slack)
    Q_PROPERTY(bool webex MEMBER webex)
    Q_PROPERTY(bool browser MEMBER browser)
    Q_PROPERTY(bool discord MEMBER discord)
public:
    bool zoom = false;
    bool teams = false;
    bool faceTime = false;
    bool slack = false;
    bool webex = false;
    bool browser = false;
    bool discord = false;

    bool& operator[](CallAppKind kind) {
        switch (kind) {
            case CallAppKind::zoom: return zoom;
            case CallAppKind::teams: return teams;
            case CallAppKind::faceTime: return faceTime;
            case CallAppKind::slack: return slack;
            case CallAppKind::webex: return webex;
            case CallAppKind::browser: return browser;
            case CallAppKind::discord: return discord;
        }
        return zoom;
    }

    bool operator==(const CallSwitchesValue&) const = default;
};

}  // namespace nolt
