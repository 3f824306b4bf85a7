/*
 * Builds a bold title and, below it, an optional muted text in a widget without a parent, which
 * the caller must put into a layout or otherwise own.
 */
#include "widgets/described_title.h"

#include "style/theme.h"
#include "widgets/text_block.h"

#include <QVBoxLayout>
#include <QWidget>

namespace tlv {

QWidget* makeDescribedTitle(const QString& title, const QString& detail) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(makeText(title, {TLV::text(15, QFont::Bold), colors::ink}));
    if (!detail.isEmpty()) column->addWidget(makeText(detail, {TLV::text(13), colors::muted}));
    return block;
}

}  // namespace tlv
