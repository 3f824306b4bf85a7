#pragma once

#include <QFrame>
#include <QList>

namespace tlv {

// The thin line between the rows of a list, or between two columns.
class Divider : public QFrame {
    Q_OBJECT

public:
    explicit Divider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// `rows` one under another, a divider between each two: the body of a list panel.
QWidget* dividedList(const QList<QWidget*>& rows);

}  // namespace tlv
