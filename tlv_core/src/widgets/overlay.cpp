/*
 * Lays a translucent layer over a whole window and holds the keyboard inside it until a subclass
 * takes the layer away. The constructor ties the layer to the window's size, to its owner's
 * lifetime and to the application's focus changes; open() then shows it and focuses the first
 * control inside. Escape, a click outside contentRect() and the owner's destruction lead to the
 * subclass's dismiss(), whose flag tells whether an answer is still wanted.
 */
#include "widgets/overlay.h"

#include "style/theme.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace tlv {

Overlay::Overlay(QWidget* anyWidgetInWindow, const QObject* owner) : QWidget(anyWidgetInWindow->window()) {
    setFocusPolicy(Qt::StrongFocus);
    parentWidget()->installEventFilter(this);
    setGeometry(parentWidget()->rect());
    const QObject* belongsTo = owner ? owner : parentWidget();
    connect(belongsTo, &QObject::destroyed, this, [this] { dismiss(true); });
    _focusWatch = connect(qApp, &QApplication::focusChanged, this,
                          [this](QWidget*, QWidget* now) { keepFocusInside(now); });
}

Overlay::~Overlay() {
    disconnect(_focusWatch);
}

void Overlay::setDimming(qreal dimming) {
    _dimming = dimming;
    update();
}

void Overlay::open() {
    show();
    raise();
    const QList<QWidget*> inside = focusables();
    if (inside.isEmpty())
        setFocus(Qt::PopupFocusReason);
    else
        inside.first()->setFocus(Qt::TabFocusReason);
}

QList<QWidget*> Overlay::focusables() const {
    QList<QWidget*> found;
    // In the window's focus order, so Tab inside goes the way it would anyway.
    QWidget* start = const_cast<Overlay*>(this);
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w)) continue;
        // A widget with a focus proxy hands its focus on, so it would never be found as the
        // focused widget in focusNextPrevChild().
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(start) && !w->focusProxy())
            found << w;
    }
    return found;
}

bool Overlay::focusNextPrevChild(bool next) {
    const QList<QWidget*> inside = focusables();
    // Returning true with nothing to focus uses up the Tab, so focus stays on the layer.
    if (inside.isEmpty()) return true;
    const qsizetype at = inside.indexOf(QApplication::focusWidget());
    const qsizetype count = inside.size();
    // Stepping back adds count - 1 so the sum can't go negative: with 3 controls, back from 0
    // gives (0 + 2) % 3 = 2 and forward from 2 gives 0. When the layer itself has focus, `at` is
    // -1 and the step enters at the first or last control.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    inside[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Overlay::keepFocusInside(QWidget* now) {
    // A null `now` means no widget has focus, and another window, such as a popup menu, may keep
    // it.
    if (!isVisible() || !now || now == this || isAncestorOf(now) || now->window() != window()) return;
    // Something under the layer took the focus (a control that grabs it by itself): give it back.
    const QList<QWidget*> inside = focusables();
    if (inside.isEmpty())
        setFocus(Qt::OtherFocusReason);
    else
        inside.first()->setFocus(Qt::OtherFocusReason);
}

void Overlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor scrim = colors::scrim;
    scrim.setAlphaF(colors::scrim.alphaF() * _dimming);
    painter.fillRect(rect(), scrim);
}

void Overlay::mousePressEvent(QMouseEvent* event) {
    if (!contentRect().contains(event->position().toPoint())) dismiss(false);
}

void Overlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return dismiss(false);
    QWidget::keyPressEvent(event);
}

bool Overlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeContent();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tlv
