#pragma once

#include <QComboBox>

namespace tlv {

// A combo box in the app's field style, with the icon font's chevron instead of the native arrow
// and a white popup with rounded corners. It takes the wheel only when it has the focus: a wheel
// passing over it scrolls the page around it instead of changing the choice. Its items never widen
// it: they are outside text, cut with an ellipsis where they do not fit.
class Dropdown : public QComboBox {
    Q_OBJECT

public:
    explicit Dropdown(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace tlv
