#pragma once

#include <QWidget>

namespace tlv {

// The green "online" dot, with a white ring so it reads on any background.
class PresenceDot : public QWidget {
    Q_OBJECT

public:
    explicit PresenceDot(int size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tlv
