/*
 * Draws a one pixel line, and builds lists with such lines between their rows.
 */
#include "widgets/divider.h"

#include "style/theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace tlv {

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QFrame(parent) {
    // Only the thickness is fixed; the length comes from the layout.
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
    } else {
        setFixedWidth(1);
    }
    setFrameShape(QFrame::NoFrame);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), colors::line);
}

QWidget* dividedList(const QList<QWidget*>& rows) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // The line goes before each row but the first, so three rows get two lines and one row
        // gets none.
        if (i > 0) column->addWidget(new Divider);
        column->addWidget(rows[i]);
    }
    return list;
}

}  // namespace tlv
