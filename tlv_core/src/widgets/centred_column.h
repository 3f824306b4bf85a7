#pragma once

#include <QLayout>
#include <QWidget>

namespace tlv {

// Holds one child at most `maxWidth` wide, centred across the space it gets, `padding` from every
// edge, at the top or (with `centreVertically`) in the middle when there is height to spare. It asks
// for no width at all: a child that would like more than the space is given the space, so nothing
// inside can make its page wider than the window. Its height follows the child's height for the width,
// so a scroll area around it scrolls.
class CentredColumnLayout : public QLayout {
public:
    CentredColumnLayout(QWidget* parent, int maxWidth, int padding = 0, bool centreVertically = false);
    ~CentredColumnLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int childWidth(int width) const;
    int childHeight(int width) const;

    QLayoutItem* _item = nullptr;
    int _maxWidth;
    int _padding;
    bool _centreVertically;
};

// A widget laid out by a CentredColumnLayout around `child`.
class CentredColumn : public QWidget {
    Q_OBJECT

public:
    CentredColumn(QWidget* child, int maxWidth, int padding = 0, bool centreVertically = false,
                  QWidget* parent = nullptr);
};

}  // namespace tlv
