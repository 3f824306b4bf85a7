#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QApplication;
class QWidget;

namespace tlv {

// The palette; each colour's role is the same on every screen.
namespace colors {
inline const QColor teal{0x0F, 0x7C, 0x74};        // primary actions, focus, progress
inline const QColor gold{0xE0, 0xB8, 0x4C};        // accent on navy, sign-in button
inline const QColor ink{0x0F, 0x1B, 0x3D};         // headings, main text, navy surfaces
inline const QColor body{0x3B, 0x47, 0x66};        // subtitles, labels
inline const QColor muted{0x5B, 0x66, 0x80};       // hints, secondary lines
inline const QColor line{0xDF, 0xE4, 0xEF};        // borders, dividers
inline const QColor fieldLine{0xC5, 0xCD, 0xDD};   // input and outlined-button borders
inline const QColor page{0xF4, 0xF6, 0xFB};        // page background
inline const QColor error{0x99, 0x1B, 0x1B};       // error borders and texts
inline const QColor navyRaised{0x16, 0x26, 0x4F};  // selected entry, account block, mark box
inline const QColor navyLine{0x24, 0x38, 0x6B};    // mark box border
inline const QColor onNavyMuted{0xAA, 0xB4, 0xCC};
inline const QColor onNavy{0xD6, 0xDC, 0xEC};
inline const QColor placeholder{0xEA, 0xEE, 0xF5};  // loading blocks
inline const QColor paleTeal{0xE3, 0xF4, 0xF1};
inline const QColor deepTeal{0x0B, 0x5F, 0x59};
}  // namespace colors

// Status tones: one background/foreground pair each, the same wherever a tone is shown.
enum class Tone { teal, amber, red, green, blue, violet, grey };

struct ToneColors {
    QColor background;
    QColor foreground;
};
ToneColors toneColors(Tone tone);

// A font and a colour, applied together to a label.
struct TextStyle {
    QFont font;
    QColor color;
};

class TLV {
public:
    static const QString kTextFamily;     // "Manrope"
    static const QString kDisplayFamily;  // "Fraunces"
    static const QString kQuranFamily;    // "Amiri Quran"

    // The heading style: Fraunces 600 at `size` px, letter spacing -0.02 x size.
    static TextStyle display(qreal size, const QColor& color = colors::ink);
    // Manrope at `size` px and `weight`.
    static QFont text(qreal size, int weight = QFont::Normal);

    // Loads the fonts, sets the palette, the default font and the style sheet on the application.
    static void applyTheme(QApplication& app);
    // The application style sheet (exposed for tests and tools).
    static QString styleSheet();
};

// Sets a label-like widget's font and text colour.
void applyTextStyle(QWidget* widget, const TextStyle& style);

}  // namespace tlv
