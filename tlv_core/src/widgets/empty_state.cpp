#include "widgets/empty_state.h"

#include "theme.h"
#include "widgets/icon_box.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tlv {

EmptyState::EmptyState(const QString& title, const QString& subtitle, Icon icon, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 36, 16, 36);
    column->setSpacing(0);

    auto* circle = new IconBox(icon, 54, 27, colors::paleTeal, colors::teal, 24, this);
    circle->setObjectName(QStringLiteral("emptyIcon"));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    column->addSpacing(12);

    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("emptyTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setWordWrap(true);
    applyTextStyle(titleLabel, {TLV::text(16, QFont::Bold), colors::ink});
    column->addWidget(titleLabel);

    if (!subtitle.isEmpty()) {
        column->addSpacing(4);
        auto* subtitleLabel = new QLabel(subtitle, this);
        subtitleLabel->setObjectName(QStringLiteral("emptySubtitle"));
        subtitleLabel->setTextFormat(Qt::PlainText);
        subtitleLabel->setAlignment(Qt::AlignHCenter);
        subtitleLabel->setWordWrap(true);
        applyTextStyle(subtitleLabel, {TLV::text(14), colors::muted});
        column->addWidget(subtitleLabel);
    }
}

}  // namespace tlv
