#pragma once

#include <QWidget>

namespace tlv::call {

// How loud the microphone is: a rounded bar, teal over the theme's line colour.
class LevelMeter : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 8;

    explicit LevelMeter(QWidget* parent = nullptr);

    // In dBFS.
    void setLevel(double level);
    double fraction() const { return _fraction; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double _fraction = 0;
};

}  // namespace tlv::call
