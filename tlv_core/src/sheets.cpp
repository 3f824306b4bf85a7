/*
 * Builds the style sheet text for segment buttons, small line edits, drop-downs, menus and
 * progress bars. Variants are picked by dynamic properties such as "tlvKind", which Qt matches
 * when it polishes a widget. A property changed after that shows only once the widget is polished
 * again.
 */
#include "sheets.h"

namespace tlv::sheets {
namespace {

// The app's buttons' font (widgets/buttons.h), for the segment buttons drawn by a sheet.
const QString kButtonFont =
    QStringLiteral("QPushButton { font-family: Manrope; font-size: 14px; font-weight: 700; }\n");

}  // namespace

// The shared font rule comes first and sets 14px. The segment rule has the more specific selector,
// so its 13px wins while the family and weight carry over.
QString segmentButton() {
    return kButtonFont + QStringLiteral(R"(
QPushButton[tlvKind="segment"] { background-color: white; color: #3B4766; border: 1px solid #C5CDDD;
           padding: 7px 14px; font-size: 13px; }
QPushButton[tlvKind="segment"]:checked { background-color: #E3F4F1; color: #0B5F59; border-color: #0F7C74; }
QPushButton[tlvKind="segment"][tlvEdge="first"] { border-top-left-radius: 10px; border-bottom-left-radius: 10px; }
QPushButton[tlvKind="segment"][tlvEdge="last"] { border-top-right-radius: 10px; border-bottom-right-radius: 10px; }
)");
}

// The focus border is one pixel thicker and the padding one pixel smaller, so the text does not
// move: 1 + 6 and 2 + 5 both make 7.
QString smallLineEdit() {
    return QStringLiteral(R"(
QLineEdit[tlvKind="small"] { background-color: white; color: #0F1B3D; border: 1px solid #C5CDDD;
           border-radius: 10px; padding: 6px 10px; font-size: 13px; }
QLineEdit[tlvKind="small"]:focus { border: 2px solid #0F7C74; padding: 5px 9px; }
)");
}

// Focus keeps the text in place here too: 1 + 12 equals 2 + 11 vertically, and 1 + 14 equals 2 +
// 13 across. Setting combobox-popup to 0 asks for a list popup instead of a menu-like one. The
// container rule clears Qt's own popup frame, which would otherwise show behind the view's rounded
// corners.
QString dropdown() {
    return QStringLiteral(R"(
QComboBox { background-color: white; color: #0F1B3D; border: 1px solid #C5CDDD; border-radius: 12px;
           padding: 12px 14px; font-family: Manrope; font-size: 14px; }
QComboBox:focus { border: 2px solid #0F7C74; padding: 11px 13px; }
QComboBox::drop-down { border: none; width: 32px; }
QComboBox QAbstractItemView { background: white; border: 1px solid #DFE4EF; border-radius: 12px; padding: 6px;
           selection-background-color: #E3F4F1; selection-color: #0B5F59; outline: none; }
QComboBox[tlvKind="dropdown"] { combobox-popup: 0; }
QComboBox[tlvKind="dropdown"] QAbstractItemView::item { padding: 8px 10px; border: none; border-radius: 8px;
           color: #0F1B3D; }
QComboBox[tlvKind="dropdown"] QAbstractItemView::item:selected,
QComboBox[tlvKind="dropdown"] QAbstractItemView::item:hover { background: #E3F4F1; color: #0B5F59; }
QComboBoxPrivateContainer { background: transparent; border: none; }
)");
}

// Disabled entries keep the colour of enabled ones, so they read as plain text rather than greyed
// out.
QString menu() {
    return QStringLiteral(R"(
QMenu { background: white; border: 1px solid #DFE4EF; border-radius: 12px; padding: 6px; font-family: Manrope;
           font-size: 14px; }
QMenu::item { padding: 8px 22px 8px 14px; border-radius: 8px; color: #0F1B3D; }
QMenu::item:selected { background: #E3F4F1; color: #0B5F59; }
QMenu::item:disabled { color: #0F1B3D; }
)");
}

// A radius of 3px is half the 6px height, which rounds the ends fully. The strip variant has to
// reset the radius on both the bar and its chunk, since each has its own rule.
QString progressBar() {
    return QStringLiteral(R"(
QProgressBar { background-color: #DFE4EF; border: none; border-radius: 3px; max-height: 6px; text-align: center; }
QProgressBar::chunk { background-color: #0F7C74; border-radius: 3px; }
QProgressBar[tlvKind="strip"] { background-color: #F0E0B0; border-radius: 0; max-height: 5px; }
QProgressBar[tlvKind="strip"]::chunk { border-radius: 0; }
)");
}

}  // namespace tlv::sheets
