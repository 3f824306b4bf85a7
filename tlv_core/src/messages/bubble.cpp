/*
 * Builds a message's widgets once, in the constructor, and paints the rounded box behind them. The
 * sender, body, attachment and tick are added only when called for, while the footer with the time
 * is always there. Height depends on width because the text wraps, so whoever places the bubble
 * takes a width from sizeHint() and asks heightForWidth() for the height, as MessageColumn does.
 */
#include "messages/bubble.h"

#include "messages/message_rules.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/icon_box.h"
#include "widgets/selectable_text.h"
#include "widgets/text_block.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tlv::messages {
namespace {

constexpr qreal kRadius = 16;
constexpr qreal kTailRadius = 4;  // the lower corner on the sender's side

// A rounded rectangle with its own radius at each corner.
QPainterPath roundedBox(const QRectF& r, qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft) {
    QPainterPath path;
    // Runs clockwise from the top edge. Qt's arc angles count anticlockwise from three o'clock, so
    // a start of 90 with a sweep of -90 goes from the top of the corner to its right side. Each
    // arc's square is twice the radius wide: 32 for a radius of 16.
    path.moveTo(r.left() + topLeft, r.top());
    path.lineTo(r.right() - topRight, r.top());
    path.arcTo(QRectF(r.right() - 2 * topRight, r.top(), 2 * topRight, 2 * topRight), 90, -90);
    path.lineTo(r.right(), r.bottom() - bottomRight);
    path.arcTo(
        QRectF(r.right() - 2 * bottomRight, r.bottom() - 2 * bottomRight, 2 * bottomRight, 2 * bottomRight),
        0, -90);
    path.lineTo(r.left() + bottomLeft, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bottomLeft, 2 * bottomLeft, 2 * bottomLeft), 270, -90);
    path.lineTo(r.left(), r.top() + topLeft);
    path.arcTo(QRectF(r.left(), r.top(), 2 * topLeft, 2 * topLeft), 180, -90);
    path.closeSubpath();
    return path;
}

}  // namespace

Bubble::Bubble(const Json& message, bool showSender, QWidget* parent)
    : QWidget(parent), _message(message), _showSender(showSender), _mine(isTrue(message, "mine")) {
    setObjectName(QStringLiteral("bubble"));
    setMaximumWidth(kMaxWidth);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const QColor ink = _mine ? colors::white : colors::ink;
    const QColor quiet = _mine ? colors::onTealMuted : colors::muted;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 8);
    column->setSpacing(4);
    if (showSender)
        column->addWidget(makeText(plainText(member(message, "sender")),
                                   {TLV::text(12, QFont::Bold), colors::deepTeal}, {1},
                                   QStringLiteral("bubbleSender")));
    // A missing, non-string or empty body gets no text widget and body() stays null, so callers
    // must check it.
    const auto body = textField(message, "body");
    if (body && !body->isEmpty()) {
        _body = new SelectableText(*body, {TLV::text(14), ink, 1.4});
        _body->setObjectName(QStringLiteral("bubbleBody"));
        if (_mine) _body->setSelectionColors(colors::white, colors::deepTeal);
        column->addWidget(_body);
    }
    const QString attachment = attachmentLabel(message);
    if (!attachment.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        // Without an attachment object member() gives null and isTrue() false, so the paperclip is
        // the fallback.
        const bool voice = isTrue(member(message, "attachment"), "voice");
        row->addWidget(new IconBox(voice ? Icon::mic : Icon::paperclip, 28, 14,
                                   _mine ? colors::deepTeal : colors::paleTeal,
                                   _mine ? colors::white : colors::deepTeal, 15),
                       0, Qt::AlignTop);
        row->addWidget(
            makeText(attachment, {TLV::text(13, QFont::DemiBold), ink}, {2}, QStringLiteral("attachment")),
            1);
        column->addLayout(row);
    }
    auto* footer = new QHBoxLayout;
    footer->setSpacing(4);
    // The stretch takes the spare width, which keeps the time and tick at the right edge.
    footer->addStretch(1);
    footer->addWidget(
        makeText(messageTime(message), {TLV::text(11), quiet}, {1}, QStringLiteral("bubbleTime")));
    // One check stands for a sent message and two for any other state that has a tick; being read
    // changes the colour to gold, not the shape.
    if (const Tick tick = tickOf(message); tick != Tick::none) {
        auto* mark = new IconBox(tick == Tick::sent ? Icon::check : Icon::checkCheck, 16, 0, Qt::transparent,
                                 tickRead(message) ? colors::gold : colors::onTealMuted, 14);
        mark->setObjectName(tick == Tick::sent ? QStringLiteral("tickSent") : QStringLiteral("tickOther"));
        mark->setAccessibleName(tickRead(message) ? QStringLiteral("Read")
                                                  : plainText(member(message, "tick")));
        footer->addWidget(mark);
    }
    column->addLayout(footer);
}

int Bubble::heightForWidth(int width) const {
    return layout()->totalHeightForWidth(width);
}

QSize Bubble::sizeHint() const {
    // The layout's preferred width, capped: one that wants 700 gets 520, and the height is then
    // worked out for the text as it wraps at 520.
    const int width = std::min(kMaxWidth, layout()->totalSizeHint().width());
    return {width, heightForWidth(width)};
}

void Bubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the 1-pixel outline, which is centred on the path, fills
    // whole pixels and is not cut off at the edge: a widget 100 wide gives a box from 0.5 to 99.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = _mine ? roundedBox(box, kRadius, kRadius, kTailRadius, kRadius)
                                    : roundedBox(box, kRadius, kRadius, kRadius, kTailRadius);
    painter.setPen(_mine ? Qt::NoPen : QPen(colors::line, 1));
    painter.setBrush(_mine ? colors::teal : colors::white);
    painter.drawPath(path);
}

}  // namespace tlv::messages
