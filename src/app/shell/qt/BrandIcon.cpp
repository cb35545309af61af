/*
 * Paints the mark in code at whatever pixel size is asked, so each icon size is drawn afresh
 * rather than scaled from a bitmap. The layers go back to front: square, bubble, quotation mark,
 * then the badge's dot over them.
 */
#include "app/shell/qt/BrandIcon.h"

#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace nolt::BrandIcon {

namespace {
const QColor purple(0x6b, 0x4f, 0xd8);

QColor dotColour(TrayStatus::Badge badge) {
    switch (badge) {
        case TrayStatus::Badge::attention: return QColor(0xf2, 0x8c, 0x28);
        case TrayStatus::Badge::paused: return QColor(0x8e, 0x8e, 0x93);
        case TrayStatus::Badge::recording: return QColor(0xe5, 0x39, 0x35);
        case TrayStatus::Badge::none: break;
    }
    return Qt::transparent;
}
}  // namespace

QImage image(int size, TrayStatus::Badge badge) {
    QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shape is laid out on a 32-unit grid: at 64 pixels a unit is 2, and the square's corner
    // radius is 14.
    const qreal unit = size / 32.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(purple);
    painter.drawRoundedRect(QRectF(0, 0, size, size), 7 * unit, 7 * unit);

    const QRectF bubble(5 * unit, 5 * unit, 22 * unit, 17 * unit);
    QPainterPath shape;
    shape.addRoundedRect(bubble, 5.5 * unit, 5.5 * unit);
    QPainterPath tail;
    tail.moveTo(9 * unit, 20 * unit);
    tail.lineTo(9 * unit, 27 * unit);
    tail.lineTo(15 * unit, 21 * unit);
    tail.closeSubpath();
    painter.setBrush(Qt::white);
    // The tail starts two units inside the bubble. Uniting the shapes fills that overlap, which
    // the path's default odd-even rule would leave as a hole.
    painter.drawPath(shape.united(tail));

    QFont font;
    font.setBold(true);
    // Qt needs a pixel size above zero, hence the floor of 1.
    font.setPixelSize(qMax(1, qRound(22 * unit)));
    painter.setFont(font);
    painter.setPen(purple);
    // An opening quotation mark sits high in its line, so the box is moved down to bring it near
    // the bubble's middle.
    painter.drawText(bubble.translated(0, 5 * unit), Qt::AlignCenter, QStringLiteral("\u201C"));

    if (badge != TrayStatus::Badge::none) {
        // The dot spans a third of the image: 16 pixels of 48.
        const qreal dot = size * 6.0 / 18.0;
        painter.setPen(QPen(Qt::white, qMax<qreal>(1, unit)));
        painter.setBrush(dotColour(badge));
        painter.drawEllipse(QRectF(size - dot, size - dot, dot, dot).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    return canvas;
}

void installApplicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(image(size)));
    QGuiApplication::setWindowIcon(icon);
}

}  // namespace nolt::BrandIcon
