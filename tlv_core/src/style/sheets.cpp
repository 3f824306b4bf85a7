/*
 * Builds style sheet text for single widgets. Each public function passes a raw string with @names
 * through themed(), which puts in the palette's values from theme.h, so a colour is changed there
 * and not here. The rules pick widgets by class and by the "tlvKind" and "tlvEdge" properties,
 * which must be set before the sheet is evaluated, or the widget polished again.
 */
#include "style/sheets.h"

#include "style/theme.h"

#include <utility>

namespace tlv::sheets {
namespace {

// The app's buttons' font (widgets/buttons.h), for the segment buttons drawn by a sheet.
const QString kButtonFont =
    QStringLiteral("QPushButton { font-family: Manrope; font-size: 14px; font-weight: 700; }\n");

// The sheet with each @name replaced by that colour of the theme.
QString themed(QString sheet) {
    // The replacement is a plain text search, so no name may be the start of another: with "@teal"
    // handled first, a new "@tealHover" would end up as "#0f7c74Hover".
    static const std::pair<QLatin1String, const QColor*> kColours[] = {
        {QLatin1String("@white"), &colors::white},
        {QLatin1String("@ink"), &colors::ink},
        {QLatin1String("@body"), &colors::body},
        {QLatin1String("@line"), &colors::line},
        {QLatin1String("@fieldLine"), &colors::fieldLine},
        {QLatin1String("@teal"), &colors::teal},
        {QLatin1String("@paleTeal"), &colors::paleTeal},
        {QLatin1String("@deepTeal"), &colors::deepTeal},
        {QLatin1String("@lightGoldLine"), &colors::lightGoldLine},
    };
    // name() gives "#rrggbb" without alpha, so a see-through colour would come out opaque.
    for (const auto& [name, colour] : kColours) sheet.replace(name, colour->name());
    return sheet;
}

}  // namespace

// The 13px here wins over the 14px of kButtonFont because a selector with a property outweighs a
// bare class; family and weight still come from kButtonFont.
QString segmentButton() {
    return kButtonFont + themed(QStringLiteral(R"(
QPushButton[tlvKind="segment"] { background-color: @white; color: @body; border: 1px solid @fieldLine;
           padding: 7px 14px; font-size: 13px; }
QPushButton[tlvKind="segment"]:checked { background-color: @paleTeal; color: @deepTeal; border-color: @teal; }
QPushButton[tlvKind="segment"][tlvEdge="first"] { border-top-left-radius: 10px; border-bottom-left-radius: 10px; }
QPushButton[tlvKind="segment"][tlvEdge="last"] { border-top-right-radius: 10px; border-bottom-right-radius: 10px; }
)"));
}

// On focus the border grows by 1px and the padding shrinks by 1px, so the text does not move: 1 +
// 6 = 2 + 5 vertically, 1 + 10 = 2 + 9 horizontally.
QString smallLineEdit() {
    return themed(QStringLiteral(R"(
QLineEdit[tlvKind="small"] { background-color: @white; color: @ink; border: 1px solid @fieldLine;
           border-radius: 10px; padding: 6px 10px; font-size: 13px; }
QLineEdit[tlvKind="small"]:focus { border: 2px solid @teal; padding: 5px 9px; }
)"));
}

// combobox-popup: 0 asks for a plain list instead of a menu-like popup, and the popup's container
// is transparent so that the list's rounded corners show.
QString dropdown() {
    return themed(QStringLiteral(R"(
QComboBox { background-color: @white; color: @ink; border: 1px solid @fieldLine; border-radius: 12px;
           padding: 12px 14px; font-family: Manrope; font-size: 14px; }
QComboBox:focus { border: 2px solid @teal; padding: 11px 13px; }
QComboBox::drop-down { border: none; width: 32px; }
QComboBox QAbstractItemView { background: @white; border: 1px solid @line; border-radius: 12px; padding: 6px;
           selection-background-color: @paleTeal; selection-color: @deepTeal; outline: none; }
QComboBox[tlvKind="dropdown"] { combobox-popup: 0; }
QComboBox[tlvKind="dropdown"] QAbstractItemView::item { padding: 8px 10px; border: none; border-radius: 8px;
           color: @ink; }
QComboBox[tlvKind="dropdown"] QAbstractItemView::item:selected,
QComboBox[tlvKind="dropdown"] QAbstractItemView::item:hover { background: @paleTeal; color: @deepTeal; }
QComboBoxPrivateContainer { background: transparent; border: none; }
)"));
}

QString menu() {
    return themed(QStringLiteral(R"(
QMenu { background: @white; border: 1px solid @line; border-radius: 12px; padding: 6px; font-family: Manrope;
           font-size: 14px; }
QMenu::item { padding: 8px 22px 8px 14px; border-radius: 8px; color: @ink; }
QMenu::item:selected { background: @paleTeal; color: @deepTeal; }
QMenu::item:disabled { color: @ink; }
)"));
}

// The strip's chunk rule resets only the radius, so its teal still comes from the general chunk
// rule.
QString progressBar() {
    return themed(QStringLiteral(R"(
QProgressBar { background-color: @line; border: none; border-radius: 3px; max-height: 6px; text-align: center; }
QProgressBar::chunk { background-color: @teal; border-radius: 3px; }
QProgressBar[tlvKind="strip"] { background-color: @lightGoldLine; border-radius: 0; max-height: 5px; }
QProgressBar[tlvKind="strip"]::chunk { border-radius: 0; }
)"));
}

}  // namespace tlv::sheets
