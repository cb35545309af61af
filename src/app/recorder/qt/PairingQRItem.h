// The pairing link drawn as a QR code (PairingQRCode): every module a square of `modulePixels`
// whole pixels, dark on white, inside the four-module light margin, so the code stays sharp and
// a reader can take it off a screenshot. Nothing is drawn for a text no QR code holds.
//
// Threads: the main thread (the scene graph's painting thread calls paint()).
#pragma once

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "app/recorder/PairingQRCode.h"

namespace nolt {

class PairingQRItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int modulePixels READ modulePixels WRITE setModulePixels NOTIFY textChanged)
    // Whether the text gave a code to draw.
    Q_PROPERTY(bool drawn READ drawn NOTIFY textChanged)

public:
    explicit PairingQRItem(QQuickItem* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    int modulePixels() const { return modulePixels_; }
    void setModulePixels(int pixels);
    bool drawn() const { return code_.has_value(); }

    void paint(QPainter* painter) override;

signals:
    void textChanged();

private:
    void resize();

    QString text_;
    int modulePixels_ = 3;
    std::optional<PairingQRCode> code_;
};

}  // namespace nolt
