#pragma once

#include <QWidget>

namespace tlv {

// Grey placeholder blocks shown where rows will appear once loaded.
class LoadingRows : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowHeight = 54;
    static constexpr int kGap = 10;

    explicit LoadingRows(int count, QWidget* parent = nullptr);

    int count() const { return _count; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int _count;
};

}  // namespace tlv
