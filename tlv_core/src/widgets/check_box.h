#pragma once

#include <QCheckBox>

namespace tlv {

// A check box drawn in the app's look: a rounded square, filled teal with a white tick when ticked.
class CheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit CheckBox(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    static constexpr int kBox = 18;
    static constexpr int kGap = 10;
};

}  // namespace tlv
