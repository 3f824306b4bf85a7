/*
 * Turns the palette and font families into ready fonts, text styles and tone pairs, and installs
 * them on the application. applyTheme() sets the defaults that widgets inherit; applyTextStyle()
 * then overrides font and text colour on a single widget, usually with a style from display() or
 * subtitle().
 */
#include "style/theme.h"

#include "style/app_style.h"
#include "style/fonts.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace tlv {

const QString TLV::kTextFamily = QStringLiteral("Manrope");
const QString TLV::kDisplayFamily = QStringLiteral("Fraunces");
const QString TLV::kQuranFamily = QStringLiteral("Amiri Quran");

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
    // Reached only by a value outside the enum, which gets the grey pair; the switch has no
    // default, so compilers can warn when a new tone is left out.
    return {QColor(0xEE, 0xF1, 0xF6), QColor(0x3B, 0x47, 0x66)};
}

// Filled during static initialisation, like the family names above, so display() and text() must
// not be called from another file's static initialiser, where these may still be empty.
const QStringList TLV::kEmojiFamilies = {QStringLiteral("Noto Color Emoji"),
                                         QStringLiteral("Segoe UI Emoji")};

TextStyle TLV::display(qreal size, const QColor& color) {
    QFont font;
    font.setFamilies(QStringList{kDisplayFamily} + kEmojiFamilies);
    // QFont takes whole pixel sizes above zero, hence the rounding and the floor of 1.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::DemiBold);
    // Taken from the unrounded size: 30 gives -0.6 px between letters.
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.02 * size);
    return {font, color, 1.1};
}

QFont TLV::text(qreal size, int weight) {
    QFont font;
    font.setFamilies(QStringList{kTextFamily} + kEmojiFamilies);
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(weight));
    return font;
}

TextStyle TLV::subtitle() {
    return {text(15), colors::body, 1.45};
}

// Leaves style.lineHeight unused, as neither QFont nor QPalette carries it. Both text roles are
// set because labels draw with WindowText and editors with Text.
void applyTextStyle(QWidget* widget, const TextStyle& style) {
    widget->setFont(style.font);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, style.color);
    palette.setColor(QPalette::Text, style.color);
    widget->setPalette(palette);
}

void TLV::applyTheme(QApplication& app) {
    // Comes first so that the app's faces are registered before a font asks for them by name.
    loadAppFonts();
    QFont base = text(14);
    app.setFont(base);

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
    // Stock widgets are styled one by one (sheets.h); the application has no style sheet.
    app.setStyle(new AppStyle);
    // Tool tips have a palette and font of their own, which the application-wide ones above do not
    // replace.
    QToolTip::setPalette(palette);
    QToolTip::setFont(text(12));
}

}  // namespace tlv
