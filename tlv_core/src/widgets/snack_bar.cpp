/*
 * Shows one brief message at a time in a bar floating over a window's content. The free function
 * finds or creates the window's bar and hands it the text; the bar then places itself, comes to
 * the front and starts the timer that hides it.
 */
#include "widgets/snack_bar.h"

#include "style/theme.h"
#include "widgets/text_block.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace tlv {

SnackBarHost* SnackBarHost::of(QWidget* anyWidgetInWindow) {
    QWidget* window = anyWidgetInWindow->window();
    // Searching direct children is enough, because the constructor makes the window the bar's
    // parent.
    for (QObject* child : window->children())
        if (auto* bar = qobject_cast<SnackBarHost*>(child)) return bar;
    return new SnackBarHost(window);
}

SnackBarHost::SnackBarHost(QWidget* window)
    : QWidget(window),
      _label(makeText({}, {TLV::text(14), colors::white}, {}, QStringLiteral("snackBarText"))) {
    setObjectName(QStringLiteral("snackBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->addWidget(_label);

    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
    // Without an explicit hide, Qt would show this child along with its window.
    hide();
}

void SnackBarHost::showMessage(const QString& text, std::chrono::milliseconds showFor) {
    _label->setText(text);
    // A hidden bar ignores window resizes, so its geometry is worked out afresh for each message.
    place();
    show();
    raise();
    // Starting a running timer restarts it, so a replacing message gets its full time.
    _hideTimer.start(showFor.count() > 0 ? showFor : _showFor);
}

QString SnackBarHost::text() const {
    return _label->text();
}

void SnackBarHost::place() {
    const QWidget* window = parentWidget();
    const int width = std::min(kMaxWidth, window->width() - 2 * kMargin);
    // Short messages get a bar that fits them; long ones wrap at the widest bar.
    const QMargins margins = layout()->contentsMargins();
    const int wanted = _label->sizeHint().width() + margins.left() + margins.right() + 2;
    // In a window 400 wide the limit is 368: a wanted width of 100 becomes 240, one of 500 becomes
    // 368. The limit wins over the 240 minimum, and never goes below 0.
    const int barWidth = std::max(std::min(width, std::max(wanted, 240)), 0);
    const int barHeight = heightForWidth(barWidth);
    setGeometry((window->width() - barWidth) / 2, window->height() - kMargin - barHeight, barWidth,
                barHeight);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    // A widget added later would otherwise be stacked above the bar.
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible()) raise();
    return QWidget::eventFilter(watched, event);
}

void SnackBarHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors::ink);
    painter.drawRoundedRect(QRectF(rect()), metrics::snackRadius, metrics::snackRadius);
}

SnackBarHost* showSnackBar(QWidget* anyWidgetInWindow, const QString& text,
                           std::chrono::milliseconds showFor) {
    SnackBarHost* bar = SnackBarHost::of(anyWidgetInWindow);
    bar->showMessage(text, showFor);
    return bar;
}

}  // namespace tlv
