/*
 * Encodes the text once, when it changes, and paints from the kept modules. Both setters end in
 * resize(), which derives the implicit size and asks for a repaint, and then emit textChanged(),
 * the one signal behind all three properties. A text that cannot be encoded leaves no code, a size
 * of zero and nothing painted.
 */
#include "app/recorder/qt/PairingQRItem.h"

#include <QPainter>

namespace nolt {

PairingQRItem::PairingQRItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(false);
    setSmooth(false);
}

void PairingQRItem::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    const QByteArray bytes = text.toUtf8();
    code_ = PairingQRCode::encode(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    resize();
    emit textChanged();
}

void PairingQRItem::setModulePixels(int pixels) {
    if (pixels < 1 || pixels == modulePixels_) return;
    modulePixels_ = pixels;
    resize();
    emit textChanged();
}

void PairingQRItem::resize() {
    // The margin counts on both sides: 25 modules at 3 pixels give (25 + 2 * 4) * 3 = 99.
    const int side = code_ ? (code_->size + 2 * PairingQRCode::quietModules) * modulePixels_ : 0;
    setImplicitSize(side, side);
    update();
}

void PairingQRItem::paint(QPainter* painter) {
    if (!code_) return;
    const int side = (code_->size + 2 * PairingQRCode::quietModules) * modulePixels_;
    painter->setRenderHint(QPainter::Antialiasing, false);
    // White goes down first, as the loop paints only dark modules; light ones and the margin are
    // what remains of it.
    painter->fillRect(0, 0, side, side, Qt::white);
    const int margin = PairingQRCode::quietModules * modulePixels_;
    for (int row = 0; row < code_->size; ++row) {
        for (int column = 0; column < code_->size; ++column) {
            if (code_->isDark(column, row)) {
                painter->fillRect(margin + column * modulePixels_, margin + row * modulePixels_, modulePixels_,
                                  modulePixels_, Qt::black);
            }
        }
    }
}

}  // namespace nolt
