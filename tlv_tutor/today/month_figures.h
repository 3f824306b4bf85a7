#pragma once

#include "json.h"

#include <QLayout>
#include <QWidget>

namespace tlv::tutor::today {

// Figures in rows of four when there is more than 900 of width, else rows of two, each an equal
// share of the width with 14 between them.
class FigureRows : public QLayout {
public:
    static constexpr int kFourFrom = 901;
    static constexpr int kGap = 14;

    explicit FigureRows(QWidget* parent = nullptr);
    ~FigureRows() override;

    static int perRow(int width) { return width >= kFourFrom ? 4 : 2; }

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
    int arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> _items;
};

// The four figures of the month from "/api/teach/summary/".
QWidget* monthFigures(const Json& summary);

}  // namespace tlv::tutor::today
