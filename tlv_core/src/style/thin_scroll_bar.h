#pragma once

#include <optional>

#include <QColor>
#include <QRect>

class QScrollBar;
class QWidget;

namespace tlv {

// The app's vertical scroll bar: a thin rounded handle on a see-through track, with no arrows.
struct ThinScrollBarLook {
    int extent = 0;       // the bar's width
    int margin = 0;       // round the track, inside that width
    int handleInset = 0;  // each side of the handle, inside the track
    int minHandle = 0;    // the handle's least length
    qreal radius = 0;
    QColor handle;
    QColor handleHovered;
};

ThinScrollBarLook thinScrollBarLook(bool onNavy);

// Where the track and the slider lie in a bar over `bar`. The slider spans the track's width (what
// the pointer can take hold of); its length follows the share of the content shown (`pageStep` of
// `maximum - minimum + pageStep`). The handle is drawn inside it, `handleInset` in from each side.
QRect thinScrollBarTrack(const QRect& bar, const ThinScrollBarLook& look);
QRect thinScrollBarSlider(const QRect& bar, const ThinScrollBarLook& look, int minimum, int maximum,
                          int pageStep, int position);

// Gives a vertical scroll bar the thin look; "tlvScrollBar" ("light" or "navy") names it.
void makeThinScrollBar(QScrollBar* bar, bool onNavy);
std::optional<ThinScrollBarLook> thinScrollBarLookOf(const QWidget* widget);

}  // namespace tlv
