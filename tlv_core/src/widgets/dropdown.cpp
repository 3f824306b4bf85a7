#include "widgets/dropdown.h"

#include "style/icons.h"
#include "style/sheets.h"
#include "style/theme.h"
#include "style/thin_scroll_bar.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace tlv {
namespace {

constexpr int kChevronSize = 18;
constexpr int kChevronRight = 14;
constexpr int kMinimumCharacters = 1;

}  // namespace

Dropdown::Dropdown(QWidget* parent) : QComboBox(parent) {
    setCursor(Qt::PointingHandCursor);
    // Not focused by the wheel, so that scrolling past never picks it.
    setFocusPolicy(Qt::StrongFocus);
    // Its items are outside text: its width comes from its place in the layout, never from them.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kMinimumCharacters);
    // A plain list under the field (not the scrolling menu some styles lay over it), with roomy rows.
    // Its sheet draws it, its popup's rows included.
    setProperty("tlvKind", QStringLiteral("dropdown"));
    setStyleSheet(sheets::dropdown());
    // The popup is made by the calls below and picks its kind then, so the sheet must be in force first.
    ensurePolished();
    // The styled delegate lets the style sheet pad and round the popup's rows.
    setItemDelegate(new QStyledItemDelegate(this));
    makeThinScrollBar(view()->verticalScrollBar(), false);
    // Rounded popup corners need a see-through popup window around the styled list.
    QWidget* popup = view()->window();
    popup->setWindowFlags(popup->windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    popup->setAttribute(Qt::WA_TranslucentBackground);
}

void Dropdown::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) return event->ignore();  // on to the page, which scrolls
    QComboBox::wheelEvent(event);
}

void Dropdown::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Frame, field and text from the style; the arrow is ours.
    option.subControls &= ~QStyle::SC_ComboBoxArrow;
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        // Nothing chosen: the hint, in the hint colour (the style sheet would draw it in ink).
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        painter.setPen(colors::muted);
        painter.drawText(field, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(placeholderText(), Qt::ElideRight, field.width()));
    } else {
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(iconFont(kChevronSize));
    painter.setPen(isEnabled() ? colors::body : colors::fieldLine);
    const QRect chevron(width() - kChevronRight - kChevronSize, 0, kChevronSize, height());
    painter.drawText(chevron, Qt::AlignCenter, iconGlyph(Icon::chevronDown));
}

}  // namespace tlv
