#include "widgets/divider.h"

#include <QVBoxLayout>

namespace tlv {

Divider::Divider(QWidget* parent) : QFrame(parent) {
    setFixedHeight(1);
    setStyleSheet(QStringLiteral("background: #DFE4EF; border: none;"));
}

QWidget* dividedList(const QList<QWidget*>& rows) {
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) column->addWidget(new Divider);
        column->addWidget(rows[i]);
    }
    return list;
}

}  // namespace tlv
