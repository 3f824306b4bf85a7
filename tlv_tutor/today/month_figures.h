#pragma once

#include "base/json.h"
#include "widgets/arranged_layout.h"

#include <QWidget>

namespace tlv::tutor::today {

// Figures in rows of four when there is more than 900 of width, else rows of two, each an equal
// share of the width with 14 between them.
class FigureRows : public ArrangedLayout {
public:
    static constexpr int kFourFrom = 901;
    static constexpr int kGap = 14;

    using ArrangedLayout::ArrangedLayout;

    static int perRow(int width) { return width >= kFourFrom ? 4 : 2; }

    QSize sizeHint() const override { return {kFourFrom, heightForWidth(kFourFrom)}; }

protected:
    int arrange(const QRect& rect, bool apply) const override;
};

// The four figures of the month from "/api/teach/summary/".
QWidget* monthFigures(const Json& summary);

}  // namespace tlv::tutor::today
