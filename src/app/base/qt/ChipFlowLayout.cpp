/*
 * Turns every relevant change into a polish() request, and Qt Quick runs updatePolish() once
 * before the next frame however many requests came in. That pass measures the visible children,
 * places them and publishes the implicit size.
 */
#include "ChipFlowLayout.h"

#include <vector>

#include "app/base/ChipFlow.h"

namespace nolt {

ChipFlowLayout::ChipFlowLayout(QQuickItem* parent) : QQuickItem(parent) {}

void ChipFlowLayout::setSpacing(double spacing) {
    if (spacing == spacing_) return;
    spacing_ = spacing;
    emit spacingChanged();
    polish();
}

void ChipFlowLayout::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemChildAddedChange && value.item) {
        QQuickItem* child = value.item;
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    }
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) polish();
    QQuickItem::itemChange(change, value);
}

void ChipFlowLayout::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is ignored because it does not affect where lines break, and the layout's own
    // implicit height can change it.
    if (newGeometry.width() != oldGeometry.width()) polish();
}

void ChipFlowLayout::updatePolish() {
    std::vector<QQuickItem*> chips;
    std::vector<ChipFlow::Size> sizes;
    for (QQuickItem* child : childItems()) {
        // Hidden children leave no gap; chips and sizes stay parallel, so one index serves both.
        if (!child->isVisible()) continue;
        chips.push_back(child);
        sizes.push_back({child->implicitWidth(), child->implicitHeight()});
    }
    const double available = width() > 0 ? width() : std::numeric_limits<double>::infinity();
    const std::vector<ChipFlow::Point> corners = ChipFlow::place(sizes, available, spacing_);
    for (std::size_t index = 0; index < chips.size(); ++index) {
        chips[index]->setPosition({corners[index].x, corners[index].y});
        chips[index]->setSize({sizes[index].width, sizes[index].height});
    }
    const ChipFlow::Size needed = ChipFlow::size(sizes, spacing_);
    // The width is measured without the available width and the height with it, so narrowing the
    // item raises its implicit height but leaves its implicit width alone.
    setImplicitWidth(needed.width);
    setImplicitHeight(ChipFlow::size(sizes, spacing_, available).height);
}

}  // namespace nolt
