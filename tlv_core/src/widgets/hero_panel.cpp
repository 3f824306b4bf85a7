/*
 * Paints a rounded ink box around a child and keeps a separate shadow widget in step with it.
 * attachShadow() finds the host, creates the shadow there and installs event filters on the
 * ancestors up to it; placeShadow() then copies the panel's position and visibility. Parent
 * changes of the panel or a watched ancestor lead back to attachShadow(), while moves, resizes,
 * shows and hides need just placeShadow().
 */
#include "widgets/hero_panel.h"

#include "style/theme.h"
#include "widgets/soft_shadow.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace tlv {
namespace {

// The shadow: ink at 40 %, 24 down, blur 50, spread -28.
constexpr qreal kShadowOffset = 24;
constexpr qreal kShadowBlur = 50;
constexpr qreal kShadowSpread = -28;
// How far the visible shadow reaches past the box on each side.
constexpr int kShadowSide = int(kShadowBlur + kShadowSpread);
// The reach is 50 - 28 + 24 = 46 px below, against 50 - 28 = 22 px at the sides.
constexpr int kShadowBelow = int(kShadowBlur + kShadowSpread + kShadowOffset);

// Expects the geometry placeShadow() gives it, the panel's box widened by the shadow's reach, and
// takes that reach off again to find the box. Mouse events pass through to whatever lies beneath.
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
        // The spread is negative, so this shrinks the box: a width of 400 becomes 344.
        const QRectF caster = box.adjusted(-kShadowSpread, -kShadowSpread, kShadowSpread, kShadowSpread)
                                  .translated(0, kShadowOffset);
        paintSoftShadow(painter, caster, colors::heroShadow, kShadowBlur);
    }
};

}  // namespace

HeroPanel::HeroPanel(QWidget* child, QWidget* parent) : QWidget(parent), _child(child) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(0);
    if (child) {
        // Set on the child so that its descendants inherit white text unless they have a colour of
        // their own.
        QPalette palette = child->palette();
        palette.setColor(QPalette::WindowText, colors::white);
        palette.setColor(QPalette::Text, colors::white);
        child->setPalette(palette);
        column->addWidget(child);
    }
    attachShadow();
}

// The shadow belongs to the host, so Qt would not delete it along with the panel. If the host went
// first, the QPointer is null and the delete does nothing.
HeroPanel::~HeroPanel() {
    delete _shadow.data();
}

void HeroPanel::makeShadowHost(QWidget* widget) {
    widget->setProperty("tlvShadowHost", true);
}

bool HeroPanel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::ParentChange:
            attachShadow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            placeShadow();
            break;
        default:
            break;
    }
    return QWidget::event(event);
}

bool HeroPanel::eventFilter(QObject* watched, QEvent* event) {
    // The shadow is the host's child and moves, shows and hides with it, so of the host's events
    // just a new parent matters: the search may then end at another host.
    if (_shadow && watched == _shadow->parentWidget() && event->type() != QEvent::ParentChange)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ParentChange:
            attachShadow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            placeShadow();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Climbs from the parent and stops at the first marked ancestor. Without one, the last widget
// reached, the window or the topmost parent, is the host; without a parent the result is null.
QWidget* HeroPanel::shadowHost() const {
    QWidget* host = nullptr;
    for (QWidget* w = parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        host = w;
        if (w->property("tlvShadowHost").toBool()) break;
    }
    return host;
}

void HeroPanel::attachShadow() {
    QWidget* host = isWindow() ? nullptr : shadowHost();
    // The old filters come off before the new chain is walked, or former ancestors would go on
    // reporting to this panel. Entries are null for ancestors already destroyed.
    for (const QPointer<QWidget>& ancestor : _watched)
        if (ancestor) ancestor->removeEventFilter(this);
    _watched.clear();
    // A shadow already in the right host is kept; otherwise it is replaced, or just removed when
    // there is no host.
    if (!_shadow || _shadow->parentWidget() != host) {
        delete _shadow.data();
        _shadow = host ? new HeroShadow(host) : nullptr;
    }
    if (!host) return;
    // Whatever moves or hides a widget between the panel and the host moves or hides the shadow; the
    // host itself is watched too, as it may yet be put into a page that has a better one.
    for (QWidget* w = parentWidget(); w; w = w == host ? nullptr : w->parentWidget()) {
        w->installEventFilter(this);
        _watched << w;
    }
    _shadow->lower();
    placeShadow();
}

void HeroPanel::placeShadow() {
    if (!_shadow) return;
    QWidget* host = _shadow->parentWidget();
    // mapTo() requires the host to be an ancestor of the panel.
    const QRect box(mapTo(host, QPoint(0, 0)), size());
    _shadow->setGeometry(box.adjusted(-kShadowSide, 0, kShadowSide, kShadowBelow));
    // Takes in hidden widgets between panel and host but not the host's own state, so the shadow
    // is ready to appear along with a host that is still hidden.
    const bool shown = isVisibleTo(host) && !isHidden();
    if (shown != _shadow->isVisible()) _shadow->setVisible(shown);
    if (shown) _shadow->lower();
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
    QColor clearGold = colors::goldHairline;
    clearGold.setAlpha(0);
    hairline.setColorAt(0, clearGold);
    hairline.setColorAt(0.5, colors::goldHairline);
    hairline.setColorAt(1, clearGold);
    // The strip spans the full width; the clip keeps its ends inside the rounded corners.
    painter.fillRect(QRectF(0, 0, width(), 1), hairline);
}

}  // namespace tlv
