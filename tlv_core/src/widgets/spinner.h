#pragma once

#include <QColor>
#include <QWidget>

namespace tlv {

// A circular progress indicator that turns while it is shown.
class Spinner : public QWidget {
    Q_OBJECT

public:
    static constexpr int kFrameMs = 16;

    explicit Spinner(const QColor& color, int size = 36, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QColor _color;
    int _timer = 0;
    int _angle = 0;
};

// A teal spinner in the middle of an otherwise empty area: what a pane shows while it waits.
QWidget* centredSpinner(const QString& objectName = {});

}  // namespace tlv
