#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace tlv {

// The palette; each colour's role is the same on every screen.
namespace colors {
inline const QColor teal{0x0F, 0x7C, 0x74};       // primary actions, focus, progress
inline const QColor tealHover{0x0D, 0x6F, 0x68};  // a filled button under the pointer
inline const QColor gold{0xE0, 0xB8, 0x4C};       // accent on navy, sign-in button
inline const QColor goldHover{0xD9, 0xAD, 0x3A};
inline const QColor goldPressed{0xC9, 0x9E, 0x2E};
inline const QColor ink{0x0F, 0x1B, 0x3D};         // headings, main text, navy surfaces
inline const QColor body{0x3B, 0x47, 0x66};        // subtitles, labels
inline const QColor muted{0x5B, 0x66, 0x80};       // hints, secondary lines
inline const QColor line{0xDF, 0xE4, 0xEF};        // borders, dividers
inline const QColor fieldLine{0xC5, 0xCD, 0xDD};   // input and outlined-button borders
inline const QColor page{0xF4, 0xF6, 0xFB};        // page background
inline const QColor error{0x99, 0x1B, 0x1B};       // error borders and texts
inline const QColor errorHover{0x7F, 0x16, 0x16};  // an ending button under the pointer
inline const QColor navyRaised{0x16, 0x26, 0x4F};  // selected entry, account block, mark box
inline const QColor navyLine{0x24, 0x38, 0x6B};    // mark box border
inline const QColor onNavyMuted{0xAA, 0xB4, 0xCC};
inline const QColor onNavy{0xD6, 0xDC, 0xEC};
inline const QColor onNavyHover{0xFF, 0xFF, 0xFF, 0x14};  // white at 8 %, under the pointer on navy
inline const QColor placeholder{0xEA, 0xEE, 0xF5};        // loading blocks
inline const QColor paleTeal{0xE3, 0xF4, 0xF1};
inline const QColor deepTeal{0x0B, 0x5F, 0x59};
inline const QColor white{0xFF, 0xFF, 0xFF};
inline const QColor online{0x15, 0x80, 0x3D};         // the presence dot
inline const QColor lightGold{0xFB, 0xF3, 0xDC};      // the update strip
inline const QColor lightGoldLine{0xF0, 0xE0, 0xB0};  // its lower edge and progress track
inline const QColor offDay{0xF9, 0xFA, 0xFD};         // a day off in the week grid
inline const QColor hover{0xEE, 0xF1, 0xF6};          // under the pointer on light surfaces
inline const QColor disabledFill{0xE3, 0xE7, 0xEF};
inline const QColor disabledText{0x8C, 0x95, 0xAA};
inline const QColor scrim{0x0F, 0x1B, 0x3D, 0x59};         // ink at 35 %, behind sheets and dialogs
inline const QColor heroShadow{0x0F, 0x1B, 0x3D, 0x66};    // ink at 40 %
inline const QColor dialogShadow{0x0F, 0x1B, 0x3D, 0x40};  // ink at 25 %
inline const QColor goldHairline{0xE0, 0xB8, 0x4C, 0xB3};  // gold at 70 %
inline const QColor focusRing{0x0F, 0x7C, 0x74, 0x5A};     // teal at 35 %
inline const QColor fieldHint{0x0F, 0x1B, 0x3D, 0x80};     // ink at 50 %, a field's placeholder text
inline const QColor coral{0xFF, 0x9C, 0x8A};               // the class clock once time is up
inline const QColor orange{0xF5, 0xA5, 0x24};              // the class bar near the end
inline const QColor lightAmber{0xF5, 0xC4, 0x6B};          // "5:00 left" on navy
inline const QColor trackOnNavy{0xFF, 0xFF, 0xFF, 0x26};   // white at 15 %, a bar's track on navy
inline const QColor cream{0xFD, 0xFA, 0xF1};               // the Mushaf's page
inline const QColor creamLine{0xEE, 0xE4, 0xCC};           // its frame
inline const QColor quranInk{0x1A, 0x1A, 0x1A};            // near-black ayah text
inline const QColor onTealMuted{0xFF, 0xFF, 0xFF, 0xCC};   // white at 80 %, on a teal message
inline const QColor mistake{0xDC, 0x26, 0x26};             // the wavy line under a noted ayah
inline const QColor stage{0x0A, 0x12, 0x2B};               // behind the class's video
inline const QColor stagePill{0x0F, 0x1B, 0x3D, 0xB8};     // ink at 72 %, labels over video
inline const QColor stageBorder{0xFF, 0xFF, 0xFF, 0x59};   // white at 35 %, round the small view
}  // namespace colors

// Corner radii and the inner spacing that recur across the building blocks.
namespace metrics {
inline constexpr qreal panelRadius = 18;
inline constexpr qreal heroRadius = 28;
inline constexpr qreal fieldRadius = 12;
inline constexpr qreal noticeRadius = 14;
inline constexpr qreal iconBoxRadius = 11;
inline constexpr qreal snackRadius = 12;
inline constexpr qreal listBoxRadius = 10;
inline constexpr qreal checkRadius = 5;
inline constexpr int fieldInset = 14;
inline constexpr int fieldHeight = 52;
}  // namespace metrics

// Status tones: one background/foreground pair each, the same wherever a tone is shown.
enum class Tone { teal, amber, red, green, blue, violet, grey };

struct ToneColors {
    QColor background;
    QColor foreground;
};
ToneColors toneColors(Tone tone);

// A font, a colour and a line height, applied together to text.
struct TextStyle {
    QFont font;
    QColor color;
    // The height of each line as a multiple of the font size; 0 keeps the font's own line spacing.
    qreal lineHeight = 0;
};

class TLV {
public:
    static const QString kTextFamily;     // "Manrope"
    static const QString kDisplayFamily;  // "Fraunces"
    static const QString kQuranFamily;    // "Amiri Quran"

    // The heading style: Fraunces 600 at `size` px, letter spacing -0.02 x size, line height 1.1.
    static TextStyle display(qreal size, const QColor& color = colors::ink);
    // Manrope at `size` px and `weight`, with a colour emoji face behind it for what it lacks.
    static QFont text(qreal size, int weight = QFont::Normal);
    // Page subtitles and other explanatory lines: size 15, body colour, line height 1.45.
    static TextStyle subtitle();
    // The colour emoji faces tried after the app's own faces, in order.
    static const QStringList kEmojiFamilies;

    // Loads the fonts, sets the palette, the default font and the style (AppStyle) on the application.
    static void applyTheme(QApplication& app);
};

// Sets a label-like widget's font and text colour.
void applyTextStyle(QWidget* widget, const TextStyle& style);

}  // namespace tlv
