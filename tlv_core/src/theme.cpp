/*
 * Supplies the text styles and tone pairs and sets up the whole application's appearance.
 * applyTheme() loads the fonts, then sets the default font, the palette and finally the sheet from
 * styleSheet(). Palette and sheet work side by side: the palette colours what no rule covers, and
 * a rule wins where both speak. Single widgets get their own font and text colour through
 * applyTextStyle(), while buttons, combo boxes and the like choose their rules by properties such
 * as "tlvKind".
 */
#include "theme.h"

#include "fonts.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace tlv {

const QString TLV::kTextFamily = QStringLiteral("Manrope");
const QString TLV::kDisplayFamily = QStringLiteral("Fraunces");
const QString TLV::kQuranFamily = QStringLiteral("Amiri Quran");

// Teal uses the same values as colors::paleTeal and colors::deepTeal, red's foreground matches
// colors::error and grey's matches colors::body. They are written out here, so a change to the
// palette does not reach them.
ToneColors toneColors(Tone tone) {
    switch (tone) {
        case Tone::teal:
            return {QColor(0xE3, 0xF4, 0xF1), QColor(0x0B, 0x5F, 0x59)};
        case Tone::amber:
            return {QColor(0xFE, 0xF3, 0xC7), QColor(0x92, 0x40, 0x0E)};
        case Tone::red:
            return {QColor(0xFE, 0xE2, 0xE2), QColor(0x99, 0x1B, 0x1B)};
        case Tone::green:
            return {QColor(0xDC, 0xFC, 0xE7), QColor(0x16, 0x65, 0x34)};
        case Tone::blue:
            return {QColor(0xE0, 0xEA, 0xF7), QColor(0x1D, 0x4E, 0x89)};
        case Tone::violet:
            return {QColor(0xED, 0xE8, 0xFD), QColor(0x6D, 0x4F, 0xD6)};
        case Tone::grey:
            return {QColor(0xEE, 0xF1, 0xF6), QColor(0x3B, 0x47, 0x66)};
    }
    // The switch names each tone and has no default, which lets compilers warn about a forgotten
    // one. A value cast from outside the enum falls through to here and gets the grey pair.
    return {QColor(0xEE, 0xF1, 0xF6), QColor(0x3B, 0x47, 0x66)};
}

// Appended after the main family in display() and text(), so these faces serve only characters the
// main one lacks. Putting them first would let them take over digits and other signs they also
// contain.
const QStringList TLV::kEmojiFamilies = {QStringLiteral("Noto Color Emoji"),
                                         QStringLiteral("Segoe UI Emoji")};

TextStyle TLV::display(qreal size, const QColor& color) {
    QFont font;
    font.setFamilies(QStringList{kDisplayFamily} + kEmojiFamilies);
    // QFont rejects a pixel size of zero or less, so tiny sizes end up as 1; 22.5 becomes 23.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::DemiBold);
    // The spacing is in pixels and follows the requested size before rounding, so headings tighten
    // in proportion: -0.4 at 20, -0.8 at 40.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.02 * size);
    return {font, color, 1.1};
}

QFont TLV::text(qreal size, int weight) {
    QFont font;
    font.setFamilies(QStringList{kTextFamily} + kEmojiFamilies);
    font.setPixelSize(qMax(1, qRound(size)));
    // The number is cast without a check, so the caller must keep it within the 1 to 1000 that
    // QFont accepts.
    font.setWeight(QFont::Weight(weight));
    return font;
}

TextStyle TLV::subtitle() {
    return {text(15), colors::body, 1.45};
}

void applyTextStyle(QWidget* widget, const TextStyle& style) {
    widget->setFont(style.font);
    // Starts from the widget's present palette so that its other roles survive. setColor() without
    // a group covers the active, inactive and disabled states, so a disabled widget keeps this
    // colour too.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, style.color);
    palette.setColor(QPalette::Text, style.color);
    widget->setPalette(palette);
}

// Colours are literal here, so a change in colors:: must be repeated by hand. Rules of equal
// weight go to the later one, so the :disabled rules must stay after :hover and :pressed. Radii
// follow the heights: a filled button is 20 + 2 x 15 = 50 high with radius 25, an outlined one 18
// + 2 x 14 + 2 x 1 = 48 with radius 24. Focus rules add 1px of border and take 1px of padding, so
// the content stays still. A "tlvKind" changed after the widget is polished needs a new polish to
// show.
QString TLV::styleSheet() {
    // Scoped by class and by the "tlvKind" property so that nothing cascades by accident.
    return QStringLiteral(R"(
QToolTip { background-color: #0F1B3D; color: white; border: none; border-radius: 8px; padding: 6px 10px;
           font-family: Manrope; font-size: 12px; }
QPushButton { font-family: Manrope; font-size: 14px; font-weight: 700; }
QPushButton[tlvKind="filled"], QPushButton[tlvKind="gold"] { border: none; border-radius: 25px;
           padding: 15px 22px; min-height: 20px; }
QPushButton[tlvKind="filled"] { background-color: #0F7C74; color: white; }
QPushButton[tlvKind="filled"]:hover { background-color: #0D6F68; }
QPushButton[tlvKind="filled"]:pressed { background-color: #0B5F59; }
QPushButton[tlvKind="gold"] { background-color: #E0B84C; color: #0F1B3D; }
QPushButton[tlvKind="gold"]:hover { background-color: #D9AD3A; }
QPushButton[tlvKind="gold"]:pressed { background-color: #C99E2E; }
QPushButton[tlvKind="danger"] { background-color: #991B1B; color: white; border: none; border-radius: 25px;
           padding: 15px 22px; min-height: 20px; }
QPushButton[tlvKind="danger"]:hover { background-color: #7F1616; }
QPushButton[tlvKind="outlinedOnNavy"] { background-color: transparent; color: white; border: 1px solid #AAB4CC;
           border-radius: 24px; padding: 14px 20px; min-height: 18px; }
QPushButton[tlvKind="outlinedOnNavy"]:hover { background-color: #16264F; }
QPushButton[tlvKind="filled"]:disabled, QPushButton[tlvKind="gold"]:disabled,
QPushButton[tlvKind="danger"]:disabled {
           background-color: #E3E7EF; color: #8C95AA; }
QPushButton[tlvKind="outlined"] { background-color: transparent; color: #0F1B3D; border: 1px solid #C5CDDD;
           border-radius: 24px; padding: 14px 20px; min-height: 18px; }
QPushButton[tlvKind="outlined"]:hover { background-color: #EEF1F6; }
QPushButton[tlvKind="outlined"]:disabled { color: #8C95AA; border-color: #DFE4EF; }
QPushButton[tlvKind="text"] { background-color: transparent; color: #0F7C74; border: none; border-radius: 16px;
           padding: 8px 12px; }
QPushButton[tlvKind="text"]:hover { background-color: #E3F4F1; }
QPushButton[tlvKind="text"]:disabled { color: #8C95AA; }
QLineEdit { lineedit-password-character: 8226; }
QLineEdit[tlvBare="true"], QPlainTextEdit[tlvBare="true"] { background: transparent; border: none; color: #0F1B3D;
           selection-background-color: #0F7C74; selection-color: white; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget > QWidget { background: transparent; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #C5CDDD; border-radius: 3px; min-height: 32px; margin: 0 2px; }
QScrollBar::handle:vertical:hover { background: #AAB4CC; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
#sidebarEntries QScrollBar:vertical { width: 6px; margin: 0; }
#sidebarEntries QScrollBar::handle:vertical { background: #24386B; border-radius: 3px; min-height: 24px; margin: 0; }
#sidebarEntries QScrollBar::handle:vertical:hover { background: #3B4766; }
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
QPushButton[tlvKind="filled"][tlvSize="small"] { padding: 9px 18px; min-height: 16px; border-radius: 18px; }
QPushButton[tlvKind="segment"] { background-color: white; color: #3B4766; border: 1px solid #C5CDDD;
           padding: 7px 14px; font-size: 13px; }
QPushButton[tlvKind="segment"]:checked { background-color: #E3F4F1; color: #0B5F59; border-color: #0F7C74; }
QPushButton[tlvKind="segment"][tlvEdge="first"] { border-top-left-radius: 10px; border-bottom-left-radius: 10px; }
QPushButton[tlvKind="segment"][tlvEdge="last"] { border-top-right-radius: 10px; border-bottom-right-radius: 10px; }
QMenu { background: white; border: 1px solid #DFE4EF; border-radius: 12px; padding: 6px; font-family: Manrope;
           font-size: 14px; }
QMenu::item { padding: 8px 22px 8px 14px; border-radius: 8px; color: #0F1B3D; }
QMenu::item:selected { background: #E3F4F1; color: #0B5F59; }
QMenu::item:disabled { color: #0F1B3D; }
QLineEdit[tlvKind="small"] { background-color: white; color: #0F1B3D; border: 1px solid #C5CDDD;
           border-radius: 10px; padding: 6px 10px; font-size: 13px; }
QLineEdit[tlvKind="small"]:focus { border: 2px solid #0F7C74; padding: 5px 9px; }
QProgressBar { background-color: #DFE4EF; border: none; border-radius: 3px; max-height: 6px; text-align: center; }
QProgressBar::chunk { background-color: #0F7C74; border-radius: 3px; }
QProgressBar[tlvKind="strip"] { background-color: #F0E0B0; border-radius: 0; max-height: 5px; }
QProgressBar[tlvKind="strip"]::chunk { border-radius: 0; }
)");
}

void TLV::applyTheme(QApplication& app) {
    // Must run before the first use of the fonts, or Qt may settle on a substitute for a family it
    // does not know yet.
    loadAppFonts();
    QFont base = text(14);
    app.setFont(base);

    // Starts from a default palette and replaces the roles below in each colour group, so disabled
    // text gets no grey of its own from here.
    QPalette palette;
    palette.setColor(QPalette::Window, colors::page);
    palette.setColor(QPalette::WindowText, colors::ink);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, colors::page);
    palette.setColor(QPalette::Text, colors::ink);
    palette.setColor(QPalette::PlaceholderText, colors::muted);
    palette.setColor(QPalette::Button, Qt::white);
    palette.setColor(QPalette::ButtonText, colors::ink);
    palette.setColor(QPalette::Highlight, colors::teal);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, colors::ink);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Link, colors::teal);
    palette.setColor(QPalette::Mid, colors::line);
    app.setPalette(palette);
    // Replaces the application's sheet as a whole, so rules added elsewhere with setStyleSheet()
    // on the application would be lost. Widgets that already exist are polished again, which makes
    // this cheapest before the windows are built.
    app.setStyleSheet(styleSheet());
}

}  // namespace tlv
