// The app's item in the desktop's tray: an image, a short text beside it (a badge), an
// accessible tool tip, an attention state and a menu of rows, each chosen by its index. StatusNotifierTray serves it to
// desktops that host StatusNotifierItems; tests give a fake. Where no desktop hosts one, available() stays false and
// the app goes on without a tray.
//
// Main thread.
#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

namespace nolt {

struct TrayMenuEntry {
    enum class Kind { action, text, separator };
    Kind kind = Kind::action;
    QString label;
    bool enabled = true;
    // The keys shown beside the label, as a key sequence's portable text; empty for none.
    QString shortcut;
    bool operator==(const TrayMenuEntry&) const = default;
};

class Tray : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Tray() override;

    // Offers the item to the desktop, now or when a host appears; available() follows.
    virtual void show() = 0;
    virtual bool available() const = 0;

    virtual void setIcon(const QImage& image) = 0;
    virtual void setToolTip(const QString& text) = 0;
    // Empty shows none.
    virtual void setLabel(const QString& text) = 0;
    virtual void setNeedsAttention(bool attention) = 0;
    virtual void setMenu(QList<TrayMenuEntry> entries) = 0;

signals:
    // The person clicked the item, or chose entry `index` of the menu.
    void activated();
    void entryChosen(int index);
    void availableChanged();
};

}  // namespace nolt
