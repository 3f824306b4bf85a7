/*
 * Lays out an optional icon and a text block in a row over a rounded background. The tone gives
 * text and icon their foreground at construction and the background at each paint; later changes
 * affect the text alone.
 */
#include "widgets/notice.h"

#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tlv {

// The text block is made in the initialiser list without a parent, and adding it to the row makes
// it a child of this widget. It must exist before the icon, whose height is taken from its line
// height.
Notice::Notice(const QString& text, Tone tone, std::optional<Icon> icon, QWidget* parent)
    : QWidget(parent),
      _tone(tone),
      _text(makeText(text, {TLV::text(14, QFont::DemiBold), toneColors(tone).foreground}, {},
                     QStringLiteral("noticeText"))) {
    const QColor foreground = toneColors(tone).foreground;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(10);

    if (icon) {
        auto* glyph = new QLabel(iconGlyph(*icon), this);
        glyph->setObjectName(QStringLiteral("noticeIcon"));
        applyTextStyle(glyph, {iconFont(17), foreground});
        glyph->setAlignment(Qt::AlignCenter);
        // As tall as the first text line, so the icon sits level with it when the text wraps.
        glyph->setFixedSize(17, _text->lineHeight());
        row->addWidget(glyph, 0, Qt::AlignTop);
    }
    // The stretch gives the text all the width the icon leaves.
    row->addWidget(_text, 1);
}

QString Notice::text() const {
    return _text->text();
}

void Notice::setText(const QString& text) {
    _text->setText(text);
}

void Notice::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toneColors(_tone).background);
    painter.drawRoundedRect(QRectF(rect()), metrics::noticeRadius, metrics::noticeRadius);
}

}  // namespace tlv
