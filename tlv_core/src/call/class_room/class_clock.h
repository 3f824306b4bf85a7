#pragma once

#include <QWidget>

namespace tlv::call {

// The class clock on the header's navy: elapsed time against the planned length, a bar, and what
// is left. Gold while there is time, orange and amber near the end, coral once time is up.
class ClassClock : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 190;

    ClassClock(QWidget* parent = nullptr);

    void setTime(long long elapsedSeconds, long long minutes);

    long long remaining() const { return _minutes * 60 - _elapsed; }
    bool timeUp() const { return remaining() <= 0; }
    bool nearEnd() const { return remaining() <= 300; }
    // The bar's filled share, 0 to 1.
    qreal fraction() const;
    // The texts as drawn: the clock, its end ("  / 30:00") and the line under the bar.
    QString clockText() const;
    QString endText() const;
    QString leftText() const;
    QColor clockColor() const;
    QColor barColor() const;
    QColor leftColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    long long _elapsed = 0;
    long long _minutes = 0;
};

}  // namespace tlv::call
