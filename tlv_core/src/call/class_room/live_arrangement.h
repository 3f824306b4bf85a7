#pragma once

#include "widgets/arranged_layout.h"

namespace tlv::call {

// The live panel's three columns: the video column, the Mushaf and the side column. Wider than
// 1250 they stand in one row (400, the rest, 340); otherwise the video column (380) and the side
// column share a row and the Mushaf takes the full width below.
class LiveArrangement : public ArrangedLayout {
public:
    static constexpr int kWideFrom = 1251;
    static constexpr int kGap = 18;

    LiveArrangement(QWidget* video, QWidget* mushaf, QWidget* side, QWidget* parent = nullptr);

    bool wide(int width) const { return width >= kWideFrom; }

    QSize sizeHint() const override { return {kWideFrom, heightForWidth(kWideFrom)}; }

protected:
    int arrange(const QRect& rect, bool apply) const override;

private:
    int heightOf(int index, int width) const;
};

}  // namespace tlv::call
