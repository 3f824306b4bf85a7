/*
 * Makes flat tool buttons whose icon is a text glyph in the icon font, so changing the icon later
 * takes just new text.
 */
#include "widgets/icon_button.h"

namespace tlv {

// The button is returned without a parent; the caller has to give it one or delete it.
QToolButton* makeIconButton(Icon icon, const QString& tooltip, const QColor& color, const QColor& hover,
                            int side, int glyph) {
    auto* button = new QToolButton;
    button->setFont(iconFont(glyph));
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setFixedSize(side, side);
    // HexArgb keeps the alpha of see-through colours. Half the side as radius makes a circle: 18
    // px for a side of 36.
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; border-radius: %2px; }"
                                         "QToolButton:hover { background: %3; }")
                              .arg(color.name(QColor::HexArgb))
                              .arg(side / 2)
                              .arg(hover.name(QColor::HexArgb)));
    setIconButton(button, icon, tooltip);
    return button;
}

void setIconButton(QToolButton* button, Icon icon, const QString& tooltip) {
    button->setText(iconGlyph(icon));
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
}

}  // namespace tlv
