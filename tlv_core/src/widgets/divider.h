#pragma once

#include <QFrame>

namespace tlv {

// The thin line between the rows of a list.
class Divider : public QFrame {
    Q_OBJECT

public:
    explicit Divider(QWidget* parent = nullptr);
};

}  // namespace tlv
