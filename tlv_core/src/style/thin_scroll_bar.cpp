/*
 * Holds the measurements and geometry of the thin scroll bar. makeThinScrollBar() only marks a bar
 * with a property, and thinScrollBarLookOf() turns that mark back into a look, so the strings in
 * both must agree.
 */
#include "style/thin_scroll_bar.h"

#include "style/theme.h"

#include <algorithm>

#include <QScrollBar>
#include <QStyle>
#include <QVariant>

namespace tlv {

// Both looks leave a track 6 px wide: 10 - 2 x 2 on light, 6 - 0 on navy.
ThinScrollBarLook thinScrollBarLook(bool onNavy) {
    if (onNavy) return {6, 0, 0, 24, 3, colors::navyLine, colors::body};
    return {10, 2, 2, 32, 3, colors::fieldLine, colors::onNavyMuted};
}

QRect thinScrollBarTrack(const QRect& bar, const ThinScrollBarLook& look) {
    return bar.adjusted(look.margin, look.margin, -look.margin, -look.margin);
}

// With a 200 px track, a range of 0 to 300 and a page of 100, the slider is 100 x 200 / 400 = 50
// px long; position 150 puts it 75 px down the 150 px left over. An empty range fills the track.
QRect thinScrollBarSlider(const QRect& bar, const ThinScrollBarLook& look, int minimum, int maximum,
                          int pageStep, int position) {
    const QRect track = thinScrollBarTrack(bar, look);
    const int room = track.height();
    const qint64 range = qint64(maximum) - minimum;
    int length = room;
    // The 64-bit product keeps a large page step from overflowing int.
    if (range > 0 && pageStep > 0) length = int(qint64(pageStep) * room / (range + pageStep));
    // A track shorter than minHandle lowers the minimum to its own height, so the lower bound
    // never passes the upper one.
    length = std::clamp(length, std::min(look.minHandle, room), std::max(room, 0));
    const int start = QStyle::sliderPositionFromValue(minimum, maximum, position, room - length);
    return {track.left(), track.top() + start, track.width(), length};
}

void makeThinScrollBar(QScrollBar* bar, bool onNavy) {
    bar->setProperty("tlvScrollBar", onNavy ? QStringLiteral("navy") : QStringLiteral("light"));
    // The handle takes its hover colour under the pointer.
    bar->setAttribute(Qt::WA_Hover);
    // Setting a property tells no layout about a new width, so the size has to be asked for again.
    bar->updateGeometry();
}

// A null or unmarked widget gives no look, so a caller can ask about any widget.
std::optional<ThinScrollBarLook> thinScrollBarLookOf(const QWidget* widget) {
    if (!widget) return std::nullopt;
    const QString name = widget->property("tlvScrollBar").toString();
    if (name == QLatin1String("light")) return thinScrollBarLook(false);
    if (name == QLatin1String("navy")) return thinScrollBarLook(true);
    return std::nullopt;
}

}  // namespace tlv
