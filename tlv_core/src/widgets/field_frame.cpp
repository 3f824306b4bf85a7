/*
 * Wraps an editor in a white outlined box whose label rests inside like a hint and slides up onto
 * the outline when the editor has the focus or some text. Focus events and calls to
 * `editorChanged` lead to `updateFloat`, which animates `_floatProgress` between 0 (resting) and 1
 * (floating). The label's size and place, and with them the gap in the outline, are worked out
 * from that value at each repaint. The frame paints box and label itself, beneath its child
 * widgets.
 */
#include "widgets/field_frame.h"

#include "style/theme.h"
#include "style/thin_scroll_bar.h"
#include "widgets/text_block.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tlv {
namespace {

constexpr int kFloatMs = 150;
constexpr qreal kRestingLabelSize = 14;
constexpr qreal kFloatingLabelSize = 12;
constexpr qreal kGapAround = 4;  // the outline stays open this far on each side of the floated label

}  // namespace

void styleBareEditor(QWidget* editor) {
    // See-through, no border (AppStyle draws no panel or frame for it), the app's text and selection
    // colours, a hint in half-strength ink, and the thin scroll bar when it scrolls.
    editor->setProperty("tlvBare", true);
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, colors::fieldHint);
    editor->setPalette(palette);
    editor->setAutoFillBackground(false);
    // A cast gives null for another kind of editor, so the same function serves line edits and
    // scrolling ones.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setFrame(false);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(editor)) {
        area->setFrameShape(QFrame::NoFrame);
        makeThinScrollBar(area->verticalScrollBar(), false);
    }
}

FieldFrame::FieldFrame(QWidget* editor, const QString& label, int boxHeight, QWidget* parent)
    : QWidget(parent),
      _label(label),
      _editor(editor),
      _box(new QWidget),
      _row(new QHBoxLayout(_box)),
      _errorText(
          makeText({}, {TLV::text(12, QFont::DemiBold), colors::error}, {}, QStringLiteral("fieldError"))),
      _float(new QVariantAnimation(this)) {
    setFocusProxy(editor);
    setCursor(Qt::IBeamCursor);
    styleBareEditor(editor);
    editor->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    // Room for the upper half of the floated label, whose centre lies on the box's top edge.
    column->setContentsMargins(0, label.isEmpty() ? 0 : kTop, 0, 0);
    column->setSpacing(4);
    if (boxHeight > 0) _box->setFixedHeight(boxHeight);
    // A box of fixed height leaves its whole height to the editor; one that grows with the editor
    // gets 10 above and below.
    _row->setContentsMargins(metrics::fieldInset, boxHeight > 0 ? 0 : 10, 8, boxHeight > 0 ? 0 : 10);
    _row->setSpacing(10);
    _row->addWidget(editor, 1);
    column->addWidget(_box);

    _errorText->setContentsMargins(metrics::fieldInset, 0, metrics::fieldInset, 0);
    _errorText->hide();
    column->addWidget(_errorText);

    _float->setDuration(kFloatMs);
    _float->setEasingCurve(QEasingCurve::OutCubic);
    connect(_float, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _floatProgress = value.toReal();
        update();
    });
}

void FieldFrame::setLeadingIcon(Icon icon) {
    // The icon label is made on first use, ahead of the editor; later calls only change its glyph.
    if (!_icon) {
        _icon = new QLabel;
        _icon->setFont(iconFont(18));
        applyTextStyle(_icon, {_icon->font(), colors::muted});
        _row->insertWidget(0, _icon);
    }
    _icon->setText(iconGlyph(icon));
    update();
}

void FieldFrame::setHint(const QString& hint) {
    _hint = hint;
    updateFloat();
}

void FieldFrame::addTrailing(QWidget* control) {
    _row->addWidget(control, 0, Qt::AlignVCenter);
}

void FieldFrame::setError(const QString& error) {
    _errorText->setText(error);
    // An empty error hides the line and also ends the failed look, which `paintEvent` takes from
    // this same text.
    _errorText->setVisible(!error.isEmpty());
    update();
}

QString FieldFrame::error() const {
    return _errorText->text();
}

bool FieldFrame::labelFloats() const {
    return !_label.isEmpty() && (_editor->hasFocus() || !editorEmpty());
}

// The event filter reacts only to focus, so a change of text must be reported here for the label
// to move.
void FieldFrame::editorChanged() {
    updateFloat();
}

// Without a label, a fixed box height or an error, an editor 60 high gives 10 + 60 + 10 = 80.
int FieldFrame::heightAround(int editorHeight) const {
    const QMargins outer = layout()->contentsMargins();
    const QMargins inner = _row->contentsMargins();
    int height = outer.top() + inner.top() + editorHeight + inner.bottom() + outer.bottom();
    // `isHidden` tells the line's own state, so an error counts even while the field's window is
    // not shown.
    if (!_errorText->isHidden()) height += layout()->spacing() + _errorText->heightForWidth(width());
    return height;
}

void FieldFrame::updateFloat() {
    const qreal target = labelFloats() ? 1 : 0;
    // Under a resting label the hint is blanked, as the two would overlap in the empty editor.
    if (!_hint.isEmpty()) setEditorPlaceholder(_label.isEmpty() || labelFloats() ? _hint : QString());
    if (_float->state() == QAbstractAnimation::Running) {
        // A run already heading for the target goes on undisturbed. Both sides are raised by 1
        // because qFuzzyCompare does not work against 0.
        if (qFuzzyCompare(_float->endValue().toReal() + 1, target + 1)) return;
    } else if (qFuzzyCompare(_floatProgress + 1, target + 1)) {
        update();  // the outline's colour follows the focus
        return;
    }
    _float->stop();
    // Starting from the present progress, a reversal at 0.4 goes back from there instead of
    // jumping.
    _float->setStartValue(_floatProgress);
    _float->setEndValue(target);
    _float->start();
    update();
}

bool FieldFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateFloat();
    return QWidget::eventFilter(watched, event);
}

void FieldFrame::mousePressEvent(QMouseEvent* event) {
    _editor->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

QRectF FieldFrame::boxRect() const {
    const QRect box = _box->geometry();
    // Half a pixel inwards, a 1 pixel line covers whole pixels instead of blurring over two.
    return QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
}

QFont FieldFrame::labelFont() const {
    // Halfway, at 0.5, the size is 14 - 2 * 0.5 = 13.
    const qreal size = kRestingLabelSize + (kFloatingLabelSize - kRestingLabelSize) * _floatProgress;
    return TLV::text(size, QFont::DemiBold);
}

QRectF FieldFrame::labelRect() const {
    const QFontMetricsF metrics(labelFont());
    const QRectF box = boxRect();
    const qreal t = _floatProgress;
    // The editor's geometry is relative to `_box`, so it is shifted into the frame's coordinates.
    const QRect editor = _editor->geometry().translated(_box->pos());
    const qreal left = editor.left();
    const qreal x = left + (box.left() + 12 - left) * t;
    // In an editor higher than 40 the label rests near the top, where the text begins, not at mid
    // height.
    const qreal restingCentre = _editor->height() > 40 ? editor.top() + 10 : editor.center().y();
    const qreal centre = restingCentre + (box.top() - restingCentre) * t;
    return {x, centre - metrics.height() / 2, metrics.horizontalAdvance(_label), metrics.height()};
}

void FieldFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = _editor->hasFocus();
    const bool failed = !_errorText->text().isEmpty();
    const QRectF box = boxRect();

    QPainterPath outline;
    outline.addRoundedRect(box, metrics::fieldRadius, metrics::fieldRadius);
    painter.fillPath(outline, colors::white);

    // An error wins over the focus, in the colour and in keeping the thin line.
    const QColor border = failed ? colors::error : focused ? colors::teal : colors::fieldLine;
    const qreal width = focused && !failed ? 2 : 1;
    const bool hasLabel = !_label.isEmpty();
    const QRectF label = hasLabel ? labelRect() : QRectF();
    painter.save();
    if (hasLabel && _floatProgress > 0) {
        QPainterPath clip;
        clip.addRect(rect());
        QPainterPath gap;
        gap.addRect(label.adjusted(-kGapAround, 0, kGapAround, 0));
        // The stroke is kept out of the label's rectangle so that it does not run through the
        // text; the restore below lifts the clip before the label is drawn.
        painter.setClipPath(clip.subtracted(gap));
    }
    painter.setPen(QPen(border, width));
    painter.drawPath(outline);
    painter.restore();

    // Resting, the label stands in for an empty, unfocused field's text.
    if (hasLabel && (_floatProgress > 0 || editorEmpty())) {
        painter.setFont(labelFont());
        painter.setPen(failed ? colors::error : (focused ? colors::teal : colors::body));
        painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter, _label);
    }
}

}  // namespace tlv
