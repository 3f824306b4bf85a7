#include "widgets/snack_bar.h"

#include "theme.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tlv {
namespace {

constexpr qreal kRadius = 12;

}  // namespace

SnackBarHost* SnackBarHost::of(QWidget* anyWidgetInWindow) {
    QWidget* window = anyWidgetInWindow->window();
    for (QObject* child : window->children())
        if (auto* bar = qobject_cast<SnackBarHost*>(child)) return bar;
    return new SnackBarHost(window);
}

SnackBarHost::SnackBarHost(QWidget* window) : QWidget(window), _label(new QLabel(this)) {
    setObjectName(QStringLiteral("snackBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    _label->setObjectName(QStringLiteral("snackBarText"));
    _label->setTextFormat(Qt::PlainText);
    _label->setWordWrap(true);
    applyTextStyle(_label, {TLV::text(14), Qt::white});
    row->addWidget(_label);

    _hideTimer.setSingleShot(true);
    connect(&_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    window->installEventFilter(this);
    hide();
}

void SnackBarHost::showMessage(const QString& text, std::chrono::milliseconds showFor) {
    _label->setText(text);
    place();
    show();
    raise();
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
    const int wanted =
        QFontMetrics(_label->font()).horizontalAdvance(_label->text()) + margins.left() + margins.right() + 2;
    const int barWidth = std::max(std::min(width, std::max(wanted, 240)), 0);
    const int barHeight = heightForWidth(barWidth);
    setGeometry((window->width() - barWidth) / 2, window->height() - kMargin - barHeight, barWidth,
                barHeight);
}

bool SnackBarHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
    if (watched == parentWidget() && event->type() == QEvent::ChildAdded && isVisible()) raise();
    return QWidget::eventFilter(watched, event);
}

void SnackBarHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors::ink);
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

SnackBarHost* showSnackBar(QWidget* anyWidgetInWindow, const QString& text,
                           std::chrono::milliseconds showFor) {
    SnackBarHost* bar = SnackBarHost::of(anyWidgetInWindow);
    bar->showMessage(text, showFor);
    return bar;
}

}  // namespace tlv
