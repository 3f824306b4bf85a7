#include "widgets/hero_panel.h"

#include "theme.h"
#include "widgets/soft_shadow.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tlv {
namespace {

// The shadow: ink at 40 %, 24 down, blur 50, spread -28.
const QColor kShadowColor(0x0F, 0x1B, 0x3D, 0x66);
constexpr qreal kShadowOffset = 24;
constexpr qreal kShadowBlur = 50;
constexpr qreal kShadowSpread = -28;
// How far the visible shadow reaches past the box on each side.
constexpr int kShadowSide = int(kShadowBlur + kShadowSpread);
constexpr int kShadowBelow = int(kShadowBlur + kShadowSpread + kShadowOffset);

class HeroShadow : public QWidget {
public:
    explicit HeroShadow(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("heroShadow"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRectF box(kShadowSide, 0, width() - 2 * kShadowSide, height() - kShadowBelow);
        const QRectF caster = box.adjusted(-kShadowSpread, -kShadowSpread, kShadowSpread, kShadowSpread)
                                  .translated(0, kShadowOffset);
        paintSoftShadow(painter, caster, kShadowColor, kShadowBlur);
    }
};

}  // namespace

HeroPanel::HeroPanel(QWidget* child, QWidget* parent) : QWidget(parent), _child(child) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(0);
    if (child) {
        QPalette palette = child->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Text, Qt::white);
        child->setPalette(palette);
        column->addWidget(child);
    }
    attachShadow();
}

HeroPanel::~HeroPanel() {
    delete _shadow.data();
}

bool HeroPanel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            attachShadow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            placeShadow();
            break;
        case QEvent::ShowToParent:
            if (_shadow) _shadow->show();
            break;
        case QEvent::HideToParent:
            if (_shadow) _shadow->hide();
            break;
        case QEvent::ZOrderChange:
            if (_shadow) _shadow->stackUnder(this);
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

void HeroPanel::attachShadow() {
    QWidget* host = isWindow() ? nullptr : parentWidget();
    if (_shadow && _shadow->parentWidget() == host) return;
    delete _shadow.data();
    if (!host) return;
    _shadow = new HeroShadow(host);
    placeShadow();
    _shadow->stackUnder(this);
    _shadow->setVisible(!isHidden());
}

void HeroPanel::placeShadow() {
    if (_shadow) _shadow->setGeometry(geometry().adjusted(-kShadowSide, 0, kShadowSide, kShadowBelow));
}

void HeroPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(shape, colors::ink);

    // A gold hairline along the top, fading out towards both ends (to clear gold rather than clear
    // black, so the fade never passes through grey).
    painter.setClipPath(shape);
    QLinearGradient hairline(0, 0, width(), 0);
    hairline.setColorAt(0, QColor(0xE0, 0xB8, 0x4C, 0));
    hairline.setColorAt(0.5, QColor(0xE0, 0xB8, 0x4C, 0xB3));
    hairline.setColorAt(1, QColor(0xE0, 0xB8, 0x4C, 0));
    painter.fillRect(QRectF(0, 0, width(), 1), hairline);
}

}  // namespace tlv
