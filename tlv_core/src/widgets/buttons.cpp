/*
 * Tags a plain QPushButton with its kind as a string property, so no subclass is needed for each
 * look.
 */
#include "widgets/buttons.h"

#include "style/theme.h"

namespace tlv {

QPushButton* makeButton(const QString& text, ButtonKind kind, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setProperty("tlvKind", QString::fromLatin1(buttonKindName(kind)));
    button->setFont(TLV::text(14, QFont::Bold));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace tlv
