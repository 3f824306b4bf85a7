/*
 * Slides a panel in from the right edge of a window, fills it from a builder and reports one
 * result when it closes. showModalSideSheet() creates the layer and opens it; the constructor
 * builds the content and starts the entrance animation. The animation's _progress drives the
 * sheet's opacity, its offset, the dimming and the edge shadow together. The close button, the
 * builder's `done` and the overlay's dismissals all meet in close(), which acts only once.
 */
#include "widgets/side_sheet.h"

#include "base/async.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/divider.h"
#include "widgets/icon_button.h"
#include "widgets/scroll_area.h"
#include "widgets/text_block.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tlv {

QWidget* showModalSideSheet(QWidget* anyWidgetInWindow, const QString& title, SideSheetBuilder builder,
                            const QObject* receiver,
                            std::function<void(const std::optional<QVariant>&)> closed) {
    Continuation<const std::optional<QVariant>&> finished(receiver, std::move(closed));
    auto* layer = new SideSheetLayer(anyWidgetInWindow, title, std::move(builder), receiver,
                                     [finished](const std::optional<QVariant>& value) { finished(value); });
    layer->open();
    // The layer deletes itself after closing, so this pointer is good only until then.
    return layer;
}

SideSheetLayer::SideSheetLayer(QWidget* window, const QString& title, SideSheetBuilder builder,
                               const QObject* owner,
                               std::function<void(const std::optional<QVariant>&)> closed)
    : Overlay(window, owner),
      _builder(std::move(builder)),
      _closed(std::move(closed)),
      _sheet(new QWidget(this)),
      _scroll(new QScrollArea),
      _enter(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("sideSheetLayer"));
    setAccessibleName(title);

    _sheet->setObjectName(QStringLiteral("sideSheet"));
    _sheet->setAutoFillBackground(true);
    QPalette palette = _sheet->palette();
    palette.setColor(QPalette::Window, colors::white);
    _sheet->setPalette(palette);

    auto* column = new QVBoxLayout(_sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("sideSheetHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 18, 12, 18);
    headerRow->addWidget(
        makeText(title, TLV::display(22), {1, Qt::AlignLeft, true}, QStringLiteral("sideSheetTitle")), 1);
    QToolButton* closeButton = makeIconButton(Icon::close, QStringLiteral("Close panel"), colors::body,
                                              toneColors(Tone::grey).background, 40);
    closeButton->setObjectName(QStringLiteral("closePanel"));
    connect(closeButton, &QToolButton::clicked, this, [this] { close(std::nullopt); });
    headerRow->addWidget(closeButton);
    column->addWidget(header);
    column->addWidget(new Divider);

    _scroll->setWidgetResizable(true);
    styleScrollArea(_scroll);
    column->addWidget(_scroll, 1);
    rebuild();

    auto* fade = new QGraphicsOpacityEffect(_sheet);
    fade->setOpacity(0);
    _sheet->setGraphicsEffect(fade);
    setDimming(0);
    _enter->setDuration(kEnterMs);
    _enter->setEasingCurve(QEasingCurve::OutCubic);
    _enter->setStartValue(0.0);
    _enter->setEndValue(1.0);
    connect(_enter, &QVariantAnimation::valueChanged, this, [this, fade](const QVariant& value) {
        _progress = value.toReal();
        fade->setOpacity(_progress);
        setDimming(_progress);
        placeContent();
    });
    // Removing the effect also deletes it, so the `fade` pointer captured above is valid only for
    // this one run; playing _enter again would need a new effect.
    connect(_enter, &QVariantAnimation::finished, this, [this] { _sheet->setGraphicsEffect(nullptr); });
    // Places the sheet at its starting offset before the first frame.
    placeContent();
    _enter->start();
}

bool SideSheetLayer::settled() const {
    return _enter->state() != QAbstractAnimation::Running && _progress >= 1;
}

void SideSheetLayer::rebuild() {
    auto* holder = new QWidget;
    auto* inset = new QVBoxLayout(holder);
    inset->setContentsMargins(24, 24, 24, 24);
    // Both controls capture this layer, so content must not call them after the layer is gone.
    SideSheetControls controls{[this] { rebuild(); }, [this](const QVariant& value) { close(value); }};
    // The builder runs while the old content is still in place, and an empty builder gives a blank
    // widget.
    _content = _builder ? _builder(controls) : new QWidget;
    inset->addWidget(_content);
    // The stretch takes the spare height, keeping short content at the top.
    inset->addStretch(1);
    // The old content may be in the middle of the signal that asked for this rebuild.
    if (QWidget* old = _scroll->takeWidget()) old->deleteLater();
    setScrolledWidget(_scroll, holder);
}

QRect SideSheetLayer::contentRect() const {
    return _sheet->geometry();
}

void SideSheetLayer::placeContent() {
    const int width = qMin(kWidth, this->width());
    // The sheet starts 15% of its width too far right. In a 1000 px window it is 520 wide and
    // moves from x = 558 (480 + 78) to 480; a 400 px window is covered completely.
    const int slide = qRound(0.15 * width * (1.0 - _progress));
    _sheet->setGeometry(this->width() - width + slide, 0, width, height());
}

void SideSheetLayer::dismiss(bool ownerGone) {
    // Dropping the callback first lets close() run as usual without answering an owner that is
    // being destroyed.
    if (ownerGone) _closed = {};
    close(std::nullopt);
}

void SideSheetLayer::close(const std::optional<QVariant>& value) {
    // A second call, for instance from the owner going before the deferred deletion runs, must not
    // report again.
    if (_closing) return;
    _closing = true;
    hide();
    // The call may come from a click on a button inside the sheet, so deletion waits for the event
    // loop.
    deleteLater();
    if (_closed) _closed(value);
}

void SideSheetLayer::paintEvent(QPaintEvent* event) {
    Overlay::paintEvent(event);
    // A soft edge along the sheet's left side stands for its elevation.
    QPainter painter(this);
    const QRect sheet = _sheet->geometry();
    QColor edge = colors::ink;
    QLinearGradient shadow(sheet.left() - 16, 0, sheet.left(), 0);
    edge.setAlpha(0);
    shadow.setColorAt(0, edge);
    // The same colour serves both stops: clear 16 px out, and up to alpha 60 at the sheet, so 30
    // at half progress.
    edge.setAlpha(int(60 * _progress));
    shadow.setColorAt(1, edge);
    painter.fillRect(QRect(sheet.left() - 16, 0, 16, height()), shadow);
}

}  // namespace tlv
