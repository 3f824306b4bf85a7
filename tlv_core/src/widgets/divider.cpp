#include "widgets/divider.h"

namespace tlv {

Divider::Divider(QWidget* parent) : QFrame(parent) {
    setFixedHeight(1);
    setStyleSheet(QStringLiteral("background: #DFE4EF; border: none;"));
}

}  // namespace tlv
