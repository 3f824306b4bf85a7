/*
 * Stacks an icon, a title and an optional second text in a column, all built once in the
 * constructor.
 */
#include "widgets/empty_state.h"

#include "style/theme.h"
#include "widgets/icon_box.h"
#include "widgets/text_block.h"

#include <QVBoxLayout>

namespace tlv {

EmptyState::EmptyState(const QString& title, const QString& subtitle, Icon icon, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 36, 16, 36);
    column->setSpacing(0);

    // 27 is half of 54, which rounds the box into a circle.
    auto* circle = new IconBox(icon, 54, 27, colors::paleTeal, colors::teal, 24, this);
    circle->setObjectName(QStringLiteral("emptyIcon"));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    column->addWidget(makeText(title, {TLV::text(16, QFont::Bold), colors::ink}, {0, Qt::AlignHCenter},
                               QStringLiteral("emptyTitle")));

    // The gap is added together with the text, so an empty subtitle leaves no extra space under
    // the title.
    if (!subtitle.isEmpty()) {
        column->addSpacing(4);
        column->addWidget(makeText(subtitle, {TLV::text(14), colors::muted}, {0, Qt::AlignHCenter},
                                   QStringLiteral("emptySubtitle")));
    }
}

}  // namespace tlv
