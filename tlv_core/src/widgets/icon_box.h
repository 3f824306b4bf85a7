#pragma once

#include "style/icons.h"

#include <optional>

#include <QColor>
#include <QWidget>

namespace tlv {

// An icon glyph centred on a filled rounded square (or circle, when the radius is half the side).
class IconBox : public QWidget {
    Q_OBJECT

public:
    IconBox(Icon icon, int side, qreal radius, const QColor& fill, const QColor& glyph, int glyphSize,
            QWidget* parent = nullptr);
    // The box alone, without a glyph (a dot, say).
    IconBox(int side, qreal radius, const QColor& fill, QWidget* parent = nullptr);

    std::optional<Icon> icon() const { return _icon; }
    void setIcon(Icon icon);
    void setColors(const QColor& fill, const QColor& glyph);
    // A 1 px line around the box.
    void setBorder(const QColor& border);

    QSize sizeHint() const override { return {_side, _side}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Icon> _icon;
    int _side;
    qreal _radius;
    QColor _fill;
    QColor _glyph;
    QColor _border;
    int _glyphSize;
};

}  // namespace tlv
