/*
 * Lays out a red text box that appears when it is given a text and hides when the text is empty,
 * so callers need only setMessage.
 */
#include "sign_in/error_line.h"

#include "style/theme.h"
#include "widgets/surface.h"
#include "widgets/text_block.h"

#include <QVBoxLayout>

namespace tlv::sign_in {

ErrorLine::ErrorLine(int gapAbove, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("errorLine"));
    const ToneColors red = toneColors(Tone::red);
    auto* column = new QVBoxLayout(this);
    // The gap is a margin of this widget rather than spacing in the form, so a hidden line leaves
    // no hole.
    column->setContentsMargins(0, gapAbove, 0, 0);
    auto* box = new Surface(red.background, metrics::fieldRadius);
    auto* inside = new QVBoxLayout(box);
    inside->setContentsMargins(12, 12, 12, 12);
    _text = makeText({}, {TLV::text(14, QFont::DemiBold), red.foreground}, {}, QStringLiteral("errorText"));
    inside->addWidget(_text);
    column->addWidget(box);
    setVisible(false);
}

void ErrorLine::setMessage(const QString& text) {
    _text->setText(text);
    setVisible(!text.isEmpty());
}

QString ErrorLine::text() const {
    return _text->text();
}

}  // namespace tlv::sign_in
