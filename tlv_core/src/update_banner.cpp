/*
 * Shows a strip that announces a new version and follows its download and installation. The
 * Updater holds all the state: its changed signal runs follow(), which reads everything afresh and
 * sets texts and visibility, and the button goes straight to Updater::install. Nothing is
 * remembered here between calls, so a new state needs handling only in follow() and
 * bannerMainLine().
 */
#include "update_banner.h"

#include "icons.h"
#include "theme.h"
#include "updater.h"
#include "widgets/buttons.h"
#include "widgets/clamped_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tlv {
namespace {

const QColor kStrip(0xFB, 0xF3, 0xDC);      // light gold
const QColor kStripLine(0xF0, 0xE0, 0xB0);  // its lower edge

// The label has no parent yet; the layout it is added to hands it to the banner. The sheet is tied
// to the object name, so the two must change together.
QLabel* goldIcon() {
    auto* icon = new QLabel(iconGlyph(Icon::download));
    icon->setObjectName(QStringLiteral("updateIcon"));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(30, 30);
    icon->setFont(iconFont(16));
    icon->setStyleSheet(
        QStringLiteral("#updateIcon { background: #E0B84C; color: #0F1B3D; border-radius: 9px; }"));
    return icon;
}

}  // namespace

UpdateBanner::UpdateBanner(Updater& updater, QWidget* parent)
    : QWidget(parent),
      _updater(updater),
      _main(new QLabel),
      _second(new ClampedText({}, {TLV::text(12), colors::body}, 1)),
      _button(makeButton(QStringLiteral("Update now"), ButtonKind::filled)),
      _bar(new QProgressBar) {
    setObjectName(QStringLiteral("updateBanner"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(goldIcon(), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    _main->setFont(TLV::text(14, QFont::Bold));
    // applyTextStyle() sets the font as well as the colour, so the label's own bold font is passed
    // back in.
    applyTextStyle(_main, {_main->font(), colors::ink});
    text->addWidget(_main);
    text->addWidget(_second);
    row->addLayout(text, 1);

    _button->setIcon(iconImage(Icon::download, 16, Qt::white));
    _button->setIconSize(QSize(16, 16));
    // A widget's own sheet outranks the application's, so these values win: 16 + 2 x 9 = 34 px
    // high.
    _button->setStyleSheet(
        QStringLiteral("QPushButton { padding: 9px 18px; min-height: 16px; border-radius: 18px; }"));
    connect(_button, &QPushButton::clicked, &_updater, &Updater::install);
    row->addWidget(_button, 0, Qt::AlignVCenter);
    column->addLayout(row);

    _bar->setObjectName(QStringLiteral("updateProgress"));
    _bar->setTextVisible(false);
    // A thousand steps let the bar move by tenths of a percent; QProgressBar takes only whole
    // numbers.
    _bar->setRange(0, 1000);
    _bar->setFixedHeight(5);
    _bar->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; border-radius: 0; background: #F0E0B0; }"
                       "QProgressBar::chunk { background: #0F7C74; border-radius: 0; }"));
    column->addWidget(_bar);

    connect(&_updater, &Updater::changed, this, &UpdateBanner::follow);
    // Sets the first state, as the updater may have found a version before the connection. It must
    // come after the layouts are joined, because showing a widget that has no parent would open it
    // as a window.
    follow();
}

// Installing is tested first, so it wins even while a progress value is still present. Progress is
// a fraction: 0.426 reads as 43%, and from 0.995 on it already reads as 100%.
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
    // Below here the version is dereferenced, so this return must stay ahead of it; the hidden
    // labels simply keep their old texts.
    if (!_updater.availableVersion()) return;
    const bool downloading = _updater.progress().has_value();
    _main->setText(bannerMainLine(*_updater.availableVersion(), _updater.currentVersion(),
                                  _updater.progress(), _updater.installing()));
    _button->setVisible(!downloading);

    // An error takes the second line ahead of the notes, even during a download; notes appear only
    // when nothing is downloading.
    if (!_updater.error().isEmpty()) {
        _second->setStyle({TLV::text(12, QFont::DemiBold), colors::error});
        _second->setText(_updater.error());
        _second->show();
    } else if (!_updater.notes().isEmpty() && !downloading) {
        _second->setStyle({TLV::text(12), colors::body});
        _second->setText(_updater.notes());
        // The line is clamped to one row, so the tool tip carries the full notes.
        _second->setToolTip(_updater.notes());
        _second->show();
    } else {
        _second->hide();
    }

    // The bar gives way once installing starts, even if the progress value is still set.
    _bar->setVisible(downloading && !_updater.installing());
    _bar->setValue(qRound(_updater.progress().value_or(0) * 1000));
}

void UpdateBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kStrip);
    // Drawn after the fill, on the last pixel row: y = 59 at a height of 60. When the progress bar
    // is visible it covers this row with a track of the same colour.
    painter.fillRect(QRect(0, height() - 1, width(), 1), kStripLine);
}

}  // namespace tlv
