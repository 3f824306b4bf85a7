#pragma once

#include <QLayout>

namespace tlv::call {

// The live panel's three columns: the video column, the Mushaf and the side column. Wider than
// 1250 they stand in one row (400, the rest, 340); otherwise the video column (380) and the side
// column share a row and the Mushaf takes the full width below.
class LiveArrangement : public QLayout {
public:
    static constexpr int kWideFrom = 1251;
    static constexpr int kGap = 18;

    LiveArrangement(QWidget* video, QWidget* mushaf, QWidget* side, QWidget* parent = nullptr);
    ~LiveArrangement() override;

    bool wide(int width) const { return width >= kWideFrom; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override { return {0, 0}; }
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int heightOf(int index, int width) const;
    // Places the items in `rect` (or only measures, when `apply` is false); returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> _items;
};

}  // namespace tlv::call
