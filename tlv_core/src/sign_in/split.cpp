/*
 * Builds the frame around a sign-in form: a banner strip above a row that holds the brand panel
 * and a scrolling form area. The constructor assembles everything once; after that resizeEvent
 * alone changes the layout, by hiding the brand panel in narrow windows. The banner strip starts
 * empty and is filled from outside through bannerSlot.
 */
#include "sign_in/split.h"

#include "sign_in/mark.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/centred_column.h"
#include "widgets/icon_box.h"
#include "widgets/scroll_area.h"
#include "widgets/text_block.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tlv::sign_in {
namespace {

QWidget* makeBrandPanel(const QString& title, const QString& tagline, const std::optional<Academy>& academy) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("brandPanel"));
    panel->setFixedWidth(Split::kBrandWidth);
    // A plain QWidget does not paint its palette's Window colour unless this is on.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colors::ink);
    panel->setPalette(palette);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(44, 40, 44, 36);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new Mark(academy));
    // The stretch of 1 gives the name all the width left beside the mark.
    top->addWidget(
        makeText(academy ? academy->name : QStringLiteral("Tilavo"), TLV::display(20, colors::white),
                 {2, Qt::AlignLeft, true}, QStringLiteral("academyName")),
        1);
    column->addLayout(top);
    // This stretch and the equal one below the tagline share the free height, which keeps the
    // greeting midway between the top row and the footer.
    column->addStretch(1);

    column->addWidget(makeText(QStringLiteral("Assalamu alaikum."), TLV::display(44, colors::white)));
    column->addSpacing(14);
    auto* taglineText =
        makeText(tagline, {TLV::text(16), colors::onNavy, 1.5}, {}, QStringLiteral("tagline"));
    taglineText->setMaximumWidth(420);
    column->addWidget(taglineText);
    column->addStretch(1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    footer->addWidget(new IconBox(Icon::monitor, 18, 0, Qt::transparent, colors::onNavyMuted, 15));
    footer->addWidget(makeText(title, {TLV::text(13), colors::onNavyMuted}), 1);
    column->addLayout(footer);
    return panel;
}

}  // namespace

Split::Split(const QString& title, const QString& tagline, QWidget* form,
             const std::optional<Academy>& academy, QWidget* parent)
    : QWidget(parent), _banner(new QVBoxLayout), _brand(makeBrandPanel(title, tagline, academy)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::page);
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // With no margins and no spacing, an empty strip takes up no height.
    _banner->setContentsMargins(0, 0, 0, 0);
    _banner->setSpacing(0);
    column->addLayout(_banner);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_brand);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("formArea"));
    // Lets the content follow the width of the form area; scrolling starts when the content no
    // longer fits.
    scroll->setWidgetResizable(true);
    scroll->setWidget(new CentredColumn(form, kFormWidth, 40, /*centreVertically=*/true));
    // The page colour shows through the form area at every width.
    styleScrollArea(scroll);
    // The form area takes all the width the fixed panel leaves, and the whole row once the panel
    // is hidden.
    row->addWidget(scroll, 1);
    column->addLayout(row, 1);
}

void Split::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The limit itself counts as narrow: at 860 px the panel is hidden, while at 861 px it takes
    // 440 and leaves 421 for the form area.
    _brand->setVisible(width() > kBreakpoint);
}

}  // namespace tlv::sign_in
