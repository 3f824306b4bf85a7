/*
 * Shows the state of the Updater as a strip and sends the user's clicks back to it. The banner
 * keeps no state of its own: its buttons call install and cancel directly, and every change of
 * text or visibility waits for the changed signal, which runs follow. follow reads the whole state
 * afresh each time and calls build on the first offer.
 */
#include "desktop/update_banner.h"

#include "desktop/updater.h"
#include "style/icons.h"
#include "style/sheets.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/icon_box.h"
#include "widgets/text_block.h"
#include "widgets/tool_tip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tlv {
namespace {

IconBox* goldIcon() {
    auto* icon = new IconBox(Icon::download, 30, 9, colors::gold, colors::ink, 16);
    icon->setObjectName(QStringLiteral("updateIcon"));
    return icon;
}

}  // namespace

// The updater is held by reference and must outlive the banner. follow also runs once here, since
// an offer may have been found before the banner was made.
UpdateBanner::UpdateBanner(Updater& updater, QWidget* parent) : QWidget(parent), _updater(updater) {
    setObjectName(QStringLiteral("updateBanner"));
    connect(&_updater, &Updater::changed, this, &UpdateBanner::follow);
    follow();
}

// Made the first time there is an offer: most starts have none.
void UpdateBanner::build() {
    _main = makeText({}, {TLV::text(14, QFont::Bold), colors::ink}, {}, QStringLiteral("updateMainLine"));
    _second = new TextBlock({}, {TLV::text(12), colors::body}, {1, Qt::AlignLeft, true});
    _button = makeButton(QStringLiteral("Update now"), ButtonKind::filled);
    _bar = new QProgressBar;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(goldIcon(), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(_main);
    text->addWidget(_second);
    row->addLayout(text, 1);

    _button->setIcon(iconImage(Icon::download, 16, colors::white));
    _button->setIconSize(QSize(16, 16));
    _button->setProperty("tlvSize", QStringLiteral("small"));
    connect(_button, &QPushButton::clicked, &_updater, &Updater::install);
    row->addWidget(_button, 0, Qt::AlignVCenter);
    // A large download on a slow line can be stopped; the offer stays.
    _cancel = makeButton(QStringLiteral("Cancel"), ButtonKind::text);
    _cancel->setProperty("tlvSize", QStringLiteral("small"));
    connect(_cancel, &QPushButton::clicked, &_updater, &Updater::cancel);
    row->addWidget(_cancel, 0, Qt::AlignVCenter);
    column->addLayout(row);

    _bar->setObjectName(QStringLiteral("updateProgress"));
    _bar->setTextVisible(false);
    // Steps of a thousandth let the bar move more finely than the whole percent in the text: a
    // share of 0.254 sets 254 here and reads 25%.
    _bar->setRange(0, 1000);
    _bar->setFixedHeight(5);
    // Square ends, on the strip's own gold.
    _bar->setProperty("tlvKind", QStringLiteral("strip"));
    _bar->setStyleSheet(sheets::progressBar());
    column->addWidget(_bar);
}

// Installing is tested first because progress is still set at 1.0 by then, and the line would
// otherwise stay at "Downloading" with 100%.
QString bannerMainLine(const QString& available, const QString& current, std::optional<double> progress,
                       bool installing) {
    if (installing)
        return QStringLiteral("Installing version ") + available +
               QStringLiteral("… the app reopens by itself.");
    if (!progress)
        return QStringLiteral("Version ") + available + QStringLiteral(" is ready (you have ") + current +
               QStringLiteral(").");
    return QStringLiteral("Downloading version ") + available + QStringLiteral("… ") +
           QString::number(qRound(*progress * 100)) + u'%';
}

void UpdateBanner::follow() {
    setVisible(_updater.availableVersion().has_value());
    if (!_updater.availableVersion()) return;
    // The parts are made once and reused, so any text or style set below has to be set again for
    // each state.
    if (!_main) build();
    const bool downloading = _updater.progress().has_value();
    _main->setText(bannerMainLine(*_updater.availableVersion(), _updater.currentVersion(),
                                  _updater.progress(), _updater.installing()));
    // A failed or cancelled download clears the progress, which brings this button back for
    // another try.
    _button->setVisible(!downloading);
    // While installing, progress still has a value, so the update button stays hidden as well and
    // the user can neither stop nor repeat the step.
    _cancel->setVisible(downloading && !_updater.installing());

    // An error takes the second line ahead of the notes. The updater clears it when the next
    // download starts, and the line is then hidden until that ends.
    if (!_updater.error().isEmpty()) {
        _second->setTextStyle({TLV::text(12, QFont::DemiBold), colors::error});
        _second->setText(_updater.error());
        _second->show();
    } else if (!_updater.notes().isEmpty() && !downloading) {
        // Sets the plain style again, as an earlier error may have left the line bold and in the
        // error colour.
        _second->setTextStyle({TLV::text(12), colors::body});
        _second->setText(_updater.notes());
        _second->setToolTip(plainToolTip(_updater.notes()));
        _second->show();
    } else {
        _second->hide();
    }

    _bar->setVisible(downloading && !_updater.installing());
    _bar->setValue(qRound(_updater.progress().value_or(0) * 1000));
}

void UpdateBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colors::lightGold);
    painter.fillRect(QRect(0, height() - 1, width(), 1), colors::lightGoldLine);
}

}  // namespace tlv
