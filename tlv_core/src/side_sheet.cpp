/*
 * Shows a panel at the right edge of a window, over a dimming layer that covers the rest. The
 * caller's builder makes the content and receives controls to rebuild it or to close with a value.
 * One progress value drives the slide, the fade, the scrim and the shadow on entry. The close
 * button, Escape, a press outside and the content's own control all end in close(), which reports
 * the result.
 */
#include "side_sheet.h"

#include "async.h"
#include "icons.h"
#include "theme.h"
#include "widgets/icon_button.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tlv {
namespace {

const QColor kScrim(0x0F, 0x1B, 0x3D, 0x59);  // ink at 35 %

}  // namespace

QWidget* showModalSideSheet(QWidget* anyWidgetInWindow, const QString& title, SideSheetBuilder builder,
                            const QObject* receiver,
                            std::function<void(const std::optional<QVariant>&)> closed) {
    // The callback is tied to the receiver before the layer exists, and the layer gets only a
    // wrapper around it.
    Continuation<const std::optional<QVariant>&> finished(receiver, std::move(closed));
    auto* layer = new SideSheetLayer(anyWidgetInWindow->window(), title, std::move(builder),
                                     [finished](const std::optional<QVariant>& value) { finished(value); });
    layer->show();
    layer->raise();
    // The layer needs the focus for Escape to reach its key handler.
    layer->setFocus(Qt::PopupFocusReason);
    return layer;
}

SideSheetLayer::SideSheetLayer(QWidget* window, const QString& title, SideSheetBuilder builder,
                               std::function<void(const std::optional<QVariant>&)> closed)
    : QWidget(window),
      _builder(std::move(builder)),
      _closed(std::move(closed)),
      _sheet(new QWidget(this)),
      _scroll(new QScrollArea),
      _enter(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("sideSheetLayer"));
    setAccessibleName(title);
    setFocusPolicy(Qt::StrongFocus);
    // A child widget does not follow its parent's size by itself, so the layer watches the window
    // for resizes.
    window->installEventFilter(this);

    _sheet->setObjectName(QStringLiteral("sideSheet"));
    _sheet->setAutoFillBackground(true);
    QPalette palette = _sheet->palette();
    palette.setColor(QPalette::Window, Qt::white);
    _sheet->setPalette(palette);

    auto* column = new QVBoxLayout(_sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("sideSheetHeader"));
    header->setStyleSheet(QStringLiteral("#sideSheetHeader { border-bottom: 1px solid #DFE4EF; }"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 18, 12, 18);
    auto* titleLabel = new QLabel(title);
    applyTextStyle(titleLabel, TLV::display(22));
    headerRow->addWidget(titleLabel, 1);
    QToolButton* closeButton = makeIconButton(Icon::close, QStringLiteral("Close panel"), colors::body,
                                              toneColors(Tone::grey).background, 40);
    closeButton->setObjectName(QStringLiteral("closePanel"));
    connect(closeButton, &QToolButton::clicked, this, [this] { close(std::nullopt); });
    headerRow->addWidget(closeButton);
    column->addWidget(header);

    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(_scroll, 1);
    rebuild();

    // The sheet takes ownership of the effect once it is set.
    auto* fade = new QGraphicsOpacityEffect(_sheet);
    fade->setOpacity(0);
    _sheet->setGraphicsEffect(fade);
    _enter->setDuration(kEnterMs);
    _enter->setEasingCurve(QEasingCurve::OutCubic);
    _enter->setStartValue(0.0);
    _enter->setEndValue(1.0);
    connect(_enter, &QVariantAnimation::valueChanged, this, [this, fade](const QVariant& value) {
        _progress = value.toReal();
        fade->setOpacity(_progress);
        place();
        update();
    });
    // Removing the effect deletes it, and the valueChanged handler still holds its pointer. That
    // is why this waits for the animation to finish, and why the animation must not be run again
    // afterwards.
    connect(_enter, &QVariantAnimation::finished, this, [this] { _sheet->setGraphicsEffect(nullptr); });
    place();
    _enter->start();
}

// Builds the content afresh inside a new padded holder; used for the first content and for each
// rebuild the content asks for.
void SideSheetLayer::rebuild() {
    auto* holder = new QWidget;
    auto* inset = new QVBoxLayout(holder);
    inset->setContentsMargins(24, 24, 24, 24);
    SideSheetControls controls{[this] { rebuild(); }, [this](const QVariant& value) { close(value); }};
    // The builder runs while the old content still exists. Without a builder the sheet shows an
    // empty widget.
    _content = _builder ? _builder(controls) : new QWidget;
    inset->addWidget(_content);
    inset->addStretch(1);
    // The old content may be in the middle of the signal that asked for this rebuild.
    if (QWidget* old = _scroll->takeWidget()) old->deleteLater();
    // The old holder had to be taken out first, because setWidget() deletes at once any widget the
    // scroll area still has.
    _scroll->setWidget(holder);
}

// Covers the window with the layer and sets the sheet at its right edge, never wider than the
// window. The sheet starts 15 % of its width too far right: at a width of 400 the offset is 60 at
// progress 0, 30 at 0.5 and 0 at 1.
void SideSheetLayer::place() {
    QWidget* window = parentWidget();
    setGeometry(window->rect());
    const int width = qMin(kWidth, window->width());
    const int slide = qRound(0.15 * width * (1.0 - _progress));
    _sheet->setGeometry(window->width() - width + slide, 0, width, window->height());
}

void SideSheetLayer::close(const std::optional<QVariant>& value) {
    // Later requests are ignored, so the result is reported at most once.
    if (_closing) return;
    _closing = true;
    hide();
    // Deletion waits for the event loop, since the call may come from a button or content inside
    // this layer. The layer is also still alive while the callback runs.
    deleteLater();
    if (_closed) _closed(value);
}

void SideSheetLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor scrim = kScrim;
    // The scrim darkens with the entry: about 17 % opaque at half progress, 35 % at the end.
    scrim.setAlphaF(kScrim.alphaF() * _progress);
    painter.fillRect(rect(), scrim);
    // A soft edge along the sheet's left side stands for its elevation.
    const QRect sheet = _sheet->geometry();
    QLinearGradient shadow(sheet.left() - 16, 0, sheet.left(), 0);
    shadow.setColorAt(0, QColor(0x0F, 0x1B, 0x3D, 0));
    shadow.setColorAt(1, QColor(0x0F, 0x1B, 0x3D, int(60 * _progress)));
    // The 16 pixel strip lies just outside the sheet, on the layer itself, and moves with the
    // sheet as it slides.
    painter.fillRect(QRect(sheet.left() - 16, 0, 16, height()), shadow);
}

void SideSheetLayer::mousePressEvent(QMouseEvent* event) {
    // Presses that the sheet's widgets leave unhandled travel up to this layer too, so the
    // position decides whether to close.
    if (!_sheet->geometry().contains(event->position().toPoint())) close(std::nullopt);
}

void SideSheetLayer::keyPressEvent(QKeyEvent* event) {
    // A focused child that handles Escape itself keeps it from arriving here.
    if (event->key() == Qt::Key_Escape) return close(std::nullopt);
    QWidget::keyPressEvent(event);
}

bool SideSheetLayer::eventFilter(QObject* watched, QEvent* event) {
    // The window already has its new size when this event comes, so place() can read it. The event
    // is not consumed, and the window still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

}  // namespace tlv
