#pragma once

#include <QLayout>
#include <QList>

namespace tlv {

// A layout that places its items itself: it keeps the items, and its height for a width and its
// placing both come from one `arrange` that subclasses write.
class ArrangedLayout : public QLayout {
public:
    explicit ArrangedLayout(QWidget* parent = nullptr);
    ~ArrangedLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(_items.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect& rect) override;

protected:
    // Places the items in `rect` (or only measures, when `apply` is false); returns the height used.
    virtual int arrange(const QRect& rect, bool apply) const = 0;

    const QList<QLayoutItem*>& items() const { return _items; }

private:
    QList<QLayoutItem*> _items;
};

}  // namespace tlv
