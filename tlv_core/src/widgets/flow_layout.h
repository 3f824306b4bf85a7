#pragma once

#include "widgets/arranged_layout.h"

namespace tlv {

// Lays its items out left to right and starts a new line when the next one would not fit.
class FlowLayout : public ArrangedLayout {
    Q_OBJECT

public:
    // How the free width of a line is shared out.
    enum class Justify { start, center, spaceBetween };

    explicit FlowLayout(int horizontalSpacing, int verticalSpacing, QWidget* parent = nullptr);

    int horizontalSpacing() const { return _hSpacing; }
    int verticalSpacing() const { return _vSpacing; }

    void setJustify(Justify justify);
    Justify justify() const { return _justify; }
    // Where items shorter than their line sit: Qt::AlignTop, Qt::AlignVCenter or Qt::AlignBottom.
    void setLineAlignment(Qt::Alignment alignment);
    Qt::Alignment lineAlignment() const { return _lineAlignment; }

    Qt::Orientations expandingDirections() const override { return {}; }
    QSize minimumSize() const override;
    // All items on one line.
    QSize sizeHint() const override;

protected:
    int arrange(const QRect& rect, bool apply) const override;

private:
    int _hSpacing;
    int _vSpacing;
    Justify _justify = Justify::start;
    Qt::Alignment _lineAlignment = Qt::AlignVCenter;
};

}  // namespace tlv
