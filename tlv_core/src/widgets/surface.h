#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace tlv {

// Fills `rect` with rounded corners and draws a 1 px `border` on whole pixels when it is valid.
void paintRoundedBox(QPainter& painter, const QRectF& rect, const QColor& fill, qreal radius,
                     const QColor& border = {});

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
