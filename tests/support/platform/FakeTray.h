// A tray that a desktop hosts at once, keeping what the app shows in it: whether it was shown,
// its label, tool tip and attention state, and its menu. The test chooses an entry by its label, as a
// person does.
//
// Header-only; main thread.
#pragma once

#include "platform/tray/qt/Tray.h"

namespace nolt::test {

class FakeTray final : public Tray {
public:
    void show() override {
        shown = true;
        emit availableChanged();
    }
    bool available() const override { return shown; }
    void setIcon(const QImage& image) override { icon = image; }
    void setToolTip(const QString& text) override { toolTip = text; }
    void setLabel(const QString& text) override { label = text; }
    void setNeedsAttention(bool attention) override { needsAttention = attention; }
    void setMenu(QList<TrayMenuEntry> entries) override { menu = std::move(entries); }

    // The menu's labels, in order.
    QStringList labels() const {
        QStringList all;
        for (const TrayMenuEntry& entry : menu) all.push_back(entry.label);
        return all;
    }
    // Chooses the first enabled entry with `label`; false when there is none.
    bool choose(const QString& label) {
        for (qsizetype index = 0; index < menu.size(); ++index) {
            if (menu[index].label == label && menu[index].enabled) {
                emit entryChosen(static_cast<int>(index));
                return true;
            }
        }
        return false;
    }

    bool shown = false;
    QImage icon;
    QString toolTip;
    QString label;
    bool needsAttention = false;
    QList<TrayMenuEntry> menu;
};

}  // namespace nolt::test
