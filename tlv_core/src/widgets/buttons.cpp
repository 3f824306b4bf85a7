#include "widgets/buttons.h"

namespace tlv {
namespace {

const char* kindName(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::filled:
            return "filled";
        case ButtonKind::gold:
            return "gold";
        case ButtonKind::outlined:
            return "outlined";
        case ButtonKind::text:
            return "text";
        case ButtonKind::danger:
            return "danger";
        case ButtonKind::outlinedOnNavy:
            return "outlinedOnNavy";
    }
    return "filled";
}

}  // namespace

QPushButton* makeButton(const QString& text, ButtonKind kind, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setProperty("tlvKind", QString::fromLatin1(kindName(kind)));
    button->setStyleSheet(sheets::button(kind));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace tlv
