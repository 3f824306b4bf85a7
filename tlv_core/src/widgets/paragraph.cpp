/*
 * Builds a parentless wrapping label that shows tags in its text literally, since the format is
 * fixed to plain text.
 */
#include "widgets/paragraph.h"

namespace tlv {

QLabel* makeParagraph(const QString& text, const TextStyle& style, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    applyTextStyle(label, style);
    return label;
}

}  // namespace tlv
