/*
 * Wraps a text to the width it is given and paints the lines centred vertically. `linesAt` does
 * the breaking for both the height answer and the painting, so the two agree on the number of
 * lines. No lines are cached: they are worked out again at each call.
 */
#include "widgets/clamped_text.h"

#include <QPainter>
#include <QTextLayout>

namespace tlv {

ClampedText::ClampedText(const QString& text, const TextStyle& style, int lines, QWidget* parent)
    : QWidget(parent), _text(text), _style(style), _lines(qMax(1, lines)) {
    setFont(style.font);
    setAccessibleName(text);
    // Ignored makes a layout disregard the hinted width of 200, so a long text never widens its
    // surroundings.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString& text) {
    _text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ClampedText::setStyle(const TextStyle& style) {
    _style = style;
    setFont(style.font);
    updateGeometry();
    update();
}

int ClampedText::lineHeight() const {
    return QFontMetrics(_style.font).height();
}

int ClampedText::heightForWidth(int width) const {
    // An empty text still takes the height of one line.
    return qMax(1, int(linesAt(width).size())) * lineHeight();
}

QSize ClampedText::sizeHint() const {
    return {200, heightForWidth(200)};
}

QSize ClampedText::minimumSizeHint() const {
    return {0, lineHeight()};
}

QStringList ClampedText::linesAt(int width) const {
    QStringList out;
    // Line breaks and runs of spaces become single spaces, so wrapping depends on the width alone.
    const QString text = _text.simplified();
    if (width <= 0 || text.isEmpty()) return out;
    const QFontMetrics metrics(_style.font);
    QTextLayout layout(text, _style.font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last permitted line gets all the remaining text, so the ellipsis appears only when
        // that does not fit. With `_lines` 2, this is the line made when `out` holds 1.
        if (int(out.size()) == _lines - 1) {
            out << metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(_style.font);
    painter.setPen(_style.color);
    const QStringList lines = linesAt(width());
    const int top = (height() - int(lines.size()) * lineHeight()) / 2;
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(0, top + int(i) * lineHeight(), width(), lineHeight()),
                         Qt::AlignLeft | Qt::AlignVCenter, lines[i]);
}

}  // namespace tlv
