// A QML container that sets its visible children as ChipFlow does: left to right at their
// implicit sizes, breaking lines at its width. Its implicit size is what the chips need at its
// width (all on one line while it has none). Laid out again whenever its width, its spacing, its
// children or their implicit sizes change, at most once per polish.
//
// Threads: the GUI thread, as every item.
#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace nolt {

class ChipFlowLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit ChipFlowLayout(QQuickItem* parent = nullptr);

    double spacing() const { return spacing_; }
    void setSpacing(double spacing);

signals:
    void spacingChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void updatePolish() override;

private:
    double spacing_ = 0;
};

}  // namespace nolt
