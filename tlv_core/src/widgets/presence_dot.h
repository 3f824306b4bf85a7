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

// `avatar` in a `side` × `side` box, with a `dot`-sized presence dot over its lower right corner
// while `online`.
QWidget* withPresenceDot(QWidget* avatar, int side, int dot, bool online);

}  // namespace tlv
