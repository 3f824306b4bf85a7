/*
 * Lays out the stage: a large view or a placeholder in its stead, a small view in the bottom right
 * corner and two pills along the top edge. show() passes on the views and texts, sets what is
 * visible and then calls place(), which resizeEvent() also uses, so the geometry is worked out in
 * one place.
 */
#include "call/video_stage/stage_picture.h"

#include "call/video_stage/stage_pill.h"
#include "call/video_stage/video_view.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/icon_box.h"
#include "widgets/text_block.h"

#include <algorithm>

#include <QPainter>
#include <QVBoxLayout>

namespace tlv::call {
namespace {

// A pill as wide as its text, at most `room`.
QRect pillArea(const StagePill* pill, int room) {
    // Text wider than `room` is held to it, and a negative `room` gives width 0.
    return {0, 0, std::max(0, std::min(room, pill->naturalWidth())), StagePill::kHeight};
}

}  // namespace

StagePicture::StagePicture(QWidget* parent)
    : QWidget(parent),
      _large(new VideoView(VideoView::Fit::contain, this)),
      _small(new VideoView(VideoView::Fit::cover, this)),
      _placeholder(new QWidget(this)),
      _placeholderText(makeText({}, {TLV::text(14, QFont::DemiBold), colors::onNavy}, {2, Qt::AlignHCenter},
                                QStringLiteral("stagePlaceholder"))),
      _studentPill(new StagePill(QStringLiteral("studentPill"), this)),
      _qualityPill(new StagePill(QStringLiteral("qualityPill"), this)) {
    setObjectName(QStringLiteral("stagePicture"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    _large->setObjectName(QStringLiteral("largeView"));
    _large->setFrame(metrics::panelRadius);
    _small->setObjectName(QStringLiteral("smallView"));
    _small->setFrame(10, colors::stageBorder);
    _small->setCursor(Qt::PointingHandCursor);
    _small->setToolTip(QStringLiteral("Swap"));
    connect(_small, &VideoView::clicked, this, &StagePicture::smallClicked);

    auto* column = new QVBoxLayout(_placeholder);
    column->setSpacing(10);
    column->addStretch(1);
    column->addWidget(new IconBox(Icon::videoOff, 48, 24, Qt::transparent, colors::onNavyMuted, 34), 0,
                      Qt::AlignHCenter);
    column->addWidget(_placeholderText);
    column->addStretch(1);

    // Sibling widgets created later lie on top, so without this the placeholder could cover the
    // small view and take its clicks.
    _small->raise();
}

// A null view is hidden; the placeholder is visible exactly when there is no large view. place()
// comes last because the pills' widths depend on the texts and visibility set before it.
void StagePicture::show(const stage::Views& views, const QString& placeholder, const QString& studentPill,
                        const std::optional<QString>& qualityPill) {
    _large->show(views.large, false);
    _large->setVisible(views.large != nullptr);
    _placeholder->setVisible(views.large == nullptr);
    _placeholderText->setText(placeholder);
    _small->show(views.small, views.smallIsOwnCamera);
    _small->setVisible(views.small != nullptr);
    _studentPill->setText(studentPill);
    _qualityPill->setText(qualityPill.value_or(QString()));
    _qualityPill->setVisible(qualityPill.has_value());
    place();
}

QString StagePicture::placeholder() const {
    // Asks about visibility relative to this widget, so the answer is right even while the stage
    // itself isn't on screen.
    return _placeholder->isVisibleTo(this) ? _placeholderText->text() : QString();
}

QString StagePicture::studentPill() const {
    return _studentPill->text();
}

QString StagePicture::qualityPill() const {
    return _qualityPill->isVisibleTo(this) ? _qualityPill->text() : QString();
}

// The rounded backdrop, seen wherever no child paints over it, such as behind the placeholder.
void StagePicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors::stage);
    painter.drawRoundedRect(QRectF(rect()), metrics::panelRadius, metrics::panelRadius);
}

void StagePicture::resizeEvent(QResizeEvent*) {
    place();
}

void StagePicture::place() {
    _large->setGeometry(rect());
    _placeholder->setGeometry(rect().adjusted(kInset, kInset + StagePill::kHeight, -kInset, -kInset));
    _small->setGeometry(width() - kInset - kSmall.width(), height() - kInset - kSmall.height(),
                        kSmall.width(), kSmall.height());
    // The two pills share the top edge; the student's may take what the teacher's leaves.
    const int room = std::max(0, width() - 2 * kInset);
    // The quality pill is placed first and gets at most half the room. With 400 to share and a
    // natural width of 120 it takes 120, leaving the student's pill up to 272 after the gap of 8;
    // when it is hidden, the student's may use all 400.
    QRect right = pillArea(_qualityPill, room / 2);
    // QRect's right edge is its last pixel inside, hence the extra 1 to leave exactly kInset free.
    right.moveTopRight(QPoint(width() - kInset - 1, kInset));
    _qualityPill->setGeometry(right);
    // On a very narrow stage this difference can fall below zero, which pillArea() turns into an
    // empty pill.
    QRect left = pillArea(_studentPill, _qualityPill->isVisibleTo(this) ? room - right.width() - 8 : room);
    left.moveTopLeft(QPoint(kInset, kInset));
    _studentPill->setGeometry(left);
}

}  // namespace tlv::call
