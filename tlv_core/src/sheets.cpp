#include "sheets.h"

namespace tlv::sheets {
namespace {

const QString kButtonFont =
    QStringLiteral("QPushButton { font-family: Manrope; font-size: 14px; font-weight: 700; }\n");

const QString kPasswordCharacter = QStringLiteral("QLineEdit { lineedit-password-character: 8226; }\n");

}  // namespace

QString button(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::filled:
            return kButtonFont + QStringLiteral(R"(
QPushButton[tlvKind="filled"] { border: none; border-radius: 25px; padding: 15px 22px; min-height: 20px;
           background-color: #0F7C74; color: white; }
QPushButton[tlvKind="filled"]:hover { background-color: #0D6F68; }
QPushButton[tlvKind="filled"]:pressed { background-color: #0B5F59; }
QPushButton[tlvKind="filled"]:disabled { background-color: #E3E7EF; color: #8C95AA; }
QPushButton[tlvKind="filled"][tlvSize="small"] { padding: 9px 18px; min-height: 16px; border-radius: 18px; }
)");
        case ButtonKind::gold:
            return kButtonFont + QStringLiteral(R"(
QPushButton[tlvKind="gold"] { border: none; border-radius: 25px; padding: 15px 22px; min-height: 20px;
           background-color: #E0B84C; color: #0F1B3D; }
QPushButton[tlvKind="gold"]:hover { background-color: #D9AD3A; }
QPushButton[tlvKind="gold"]:pressed { background-color: #C99E2E; }
QPushButton[tlvKind="gold"]:disabled { background-color: #E3E7EF; color: #8C95AA; }
)");
        case ButtonKind::danger:
            return kButtonFont + QStringLiteral(R"(
QPushButton[tlvKind="danger"] { background-color: #991B1B; color: white; border: none; border-radius: 25px;
           padding: 15px 22px; min-height: 20px; }
QPushButton[tlvKind="danger"]:hover { background-color: #7F1616; }
QPushButton[tlvKind="danger"]:disabled { background-color: #E3E7EF; color: #8C95AA; }
)");
        case ButtonKind::outlinedOnNavy:
            return kButtonFont + QStringLiteral(R"(
QPushButton[tlvKind="outlinedOnNavy"] { background-color: transparent; color: white; border: 1px solid #AAB4CC;
           border-radius: 24px; padding: 14px 20px; min-height: 18px; }
QPushButton[tlvKind="outlinedOnNavy"]:hover { background-color: #16264F; }
)");
        case ButtonKind::outlined:
            return kButtonFont + QStringLiteral(R"(
QPushButton[tlvKind="outlined"] { background-color: transparent; color: #0F1B3D; border: 1px solid #C5CDDD;
           border-radius: 24px; padding: 14px 20px; min-height: 18px; }
QPushButton[tlvKind="outlined"]:hover { background-color: #EEF1F6; }
QPushButton[tlvKind="outlined"]:disabled { color: #8C95AA; border-color: #DFE4EF; }
)");
        case ButtonKind::text:
            return kButtonFont + QStringLiteral(R"(
QPushButton[tlvKind="text"] { background-color: transparent; color: #0F7C74; border: none; border-radius: 16px;
           padding: 8px 12px; }
QPushButton[tlvKind="text"]:hover { background-color: #E3F4F1; }
QPushButton[tlvKind="text"]:disabled { color: #8C95AA; }
)");
    }
    return kButtonFont;
}

QString segmentButton() {
    return kButtonFont + QStringLiteral(R"(
QPushButton[tlvKind="segment"] { background-color: white; color: #3B4766; border: 1px solid #C5CDDD;
           padding: 7px 14px; font-size: 13px; }
QPushButton[tlvKind="segment"]:checked { background-color: #E3F4F1; color: #0B5F59; border-color: #0F7C74; }
QPushButton[tlvKind="segment"][tlvEdge="first"] { border-top-left-radius: 10px; border-bottom-left-radius: 10px; }
QPushButton[tlvKind="segment"][tlvEdge="last"] { border-top-right-radius: 10px; border-bottom-right-radius: 10px; }
)");
}

QString bareEditor() {
    return kPasswordCharacter + QStringLiteral(R"(
QLineEdit[tlvBare="true"], QPlainTextEdit[tlvBare="true"] { background: transparent; border: none; color: #0F1B3D;
           selection-background-color: #0F7C74; selection-color: white; }
)") + scrollBar();
}

QString smallLineEdit() {
    return kPasswordCharacter + QStringLiteral(R"(
QLineEdit[tlvKind="small"] { background-color: white; color: #0F1B3D; border: 1px solid #C5CDDD;
           border-radius: 10px; padding: 6px 10px; font-size: 13px; }
QLineEdit[tlvKind="small"]:focus { border: 2px solid #0F7C74; padding: 5px 9px; }
)");
}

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
)") + scrollBar();
}

QString menu() {
    return QStringLiteral(R"(
QMenu { background: white; border: 1px solid #DFE4EF; border-radius: 12px; padding: 6px; font-family: Manrope;
           font-size: 14px; }
QMenu::item { padding: 8px 22px 8px 14px; border-radius: 8px; color: #0F1B3D; }
QMenu::item:selected { background: #E3F4F1; color: #0B5F59; }
QMenu::item:disabled { color: #0F1B3D; }
)");
}

QString progressBar() {
    return QStringLiteral(R"(
QProgressBar { background-color: #DFE4EF; border: none; border-radius: 3px; max-height: 6px; text-align: center; }
QProgressBar::chunk { background-color: #0F7C74; border-radius: 3px; }
QProgressBar[tlvKind="strip"] { background-color: #F0E0B0; border-radius: 0; max-height: 5px; }
QProgressBar[tlvKind="strip"]::chunk { border-radius: 0; }
)");
}

QString scrollBar(bool onNavy) {
    if (onNavy)
        return QStringLiteral(R"(
QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }
QScrollBar::handle:vertical { background: #24386B; border-radius: 3px; min-height: 24px; margin: 0; }
QScrollBar::handle:vertical:hover { background: #3B4766; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)");
    return QStringLiteral(R"(
QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #C5CDDD; border-radius: 3px; min-height: 32px; margin: 0 2px; }
QScrollBar::handle:vertical:hover { background: #AAB4CC; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }
)");
}

}  // namespace tlv::sheets
