#pragma once

#include <QColor>
#include <QWidget>

namespace tlv {

// A rounded, filled box that holds other widgets: the account block, the office's reply, an error
// line. An invalid `border` draws none.
class Surface : public QWidget {
    Q_OBJECT

public:
    Surface(const QColor& fill, qreal radius, const QColor& border = {}, QWidget* parent = nullptr);

    const QColor& fill() const { return _fill; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _fill;
    qreal _radius;
    QColor _border;
};

}  // namespace tlv
