#include "widgets/text_field.h"

#include "theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace tlv {
namespace {

constexpr int kFloatMs = 150;
constexpr qreal kRestingLabelSize = 14;
constexpr qreal kFloatingLabelSize = 12;

}  // namespace

TextField::TextField(const QString& label, QWidget* parent)
    : QWidget(parent),
      _label(label),
      _edit(new QLineEdit),
      _errorText(new QLabel),
      _float(new QVariantAnimation(this)) {
    setFocusProxy(_edit);
    setCursor(Qt::IBeamCursor);

    _edit->setFrame(false);
    _edit->setFont(TLV::text(15, QFont::Medium));
    _edit->setAccessibleName(label);
    _edit->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: #0F1B3D; "
                       "selection-background-color: #0F7C74; }"));
    _edit->installEventFilter(this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kTop, 0, 0);
    column->setSpacing(4);

    auto* box = new QWidget;
    box->setFixedHeight(kBoxHeight);
    _row = new QHBoxLayout(box);
    _row->setContentsMargins(14, 0, 8, 0);
    _row->setSpacing(10);
    _row->addWidget(_edit, 1);
    column->addWidget(box);

    _errorText->setWordWrap(true);
    _errorText->setFont(TLV::text(12, QFont::DemiBold));
    applyTextStyle(_errorText, {_errorText->font(), colors::error});
    _errorText->setContentsMargins(14, 0, 14, 0);
    _errorText->hide();
    column->addWidget(_errorText);

    _float->setDuration(kFloatMs);
    _float->setEasingCurve(QEasingCurve::OutCubic);
    connect(_float, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        _floatProgress = value.toReal();
        update();
    });
    connect(_edit, &QLineEdit::textChanged, this, &TextField::updateFloat);
    _floatProgress = labelFloats() ? 1 : 0;
}

void TextField::setLeadingIcon(Icon icon) {
    if (!_icon) {
        _icon = new QLabel;
        _icon->setFont(iconFont(18));
        applyTextStyle(_icon, {_icon->font(), colors::muted});
        _row->insertWidget(0, _icon);
        _row->setContentsMargins(14, 0, 8, 0);
    }
    _icon->setText(iconGlyph(icon));
    update();
}

void TextField::addTrailing(QWidget* control) {
    _row->addWidget(control, 0, Qt::AlignVCenter);
}

void TextField::setError(const QString& error) {
    _errorText->setText(error);
    _errorText->setVisible(!error.isEmpty());
    update();
}

QString TextField::error() const {
    return _errorText->text();
}

bool TextField::labelFloats() const {
    return _edit->hasFocus() || !_edit->text().isEmpty();
}

void TextField::updateFloat() {
    const qreal target = labelFloats() ? 1 : 0;
    if (qFuzzyCompare(_floatProgress + 1, target + 1) && _float->state() != QAbstractAnimation::Running)
        return;
    _float->stop();
    _float->setStartValue(_floatProgress);
    _float->setEndValue(target);
    _float->start();
    update();
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        updateFloat();
    return QWidget::eventFilter(watched, event);
}

void TextField::mousePressEvent(QMouseEvent* event) {
    _edit->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

QRectF TextField::boxRect() const {
    return QRectF(0.5, kTop + 0.5, width() - 1.0, kBoxHeight - 1.0);
}

void TextField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool focused = _edit->hasFocus();
    const bool failed = !_errorText->text().isEmpty();
    const QRectF box = boxRect();

    QPainterPath outline;
    outline.addRoundedRect(box, 12, 12);
    painter.fillPath(outline, Qt::white);

    // The label moves from the text line up onto the outline, shrinking as it goes.
    const qreal t = _floatProgress;
    const qreal size = kRestingLabelSize + (kFloatingLabelSize - kRestingLabelSize) * t;
    QFont labelFont = TLV::text(size, QFont::DemiBold);
    const QFontMetricsF metrics(labelFont);
    const qreal left = _edit->geometry().left() + _edit->parentWidget()->geometry().left();
    const qreal x = left + (box.left() + 12 - left) * t;
    const qreal restingCentre = _edit->parentWidget()->geometry().top() + _edit->geometry().center().y();
    const qreal centre = restingCentre + (box.top() - restingCentre) * t;
    const QRectF labelRect(x, centre - metrics.height() / 2, metrics.horizontalAdvance(_label),
                           metrics.height());

    QColor border = failed ? colors::error : focused ? colors::teal : colors::fieldLine;
    const qreal width = focused && !failed ? 2 : 1;
    painter.save();
    if (t > 0) {
        // A notch in the outline under the floated label.
        QPainterPath clip;
        clip.addRect(rect());
        QPainterPath notch;
        notch.addRect(labelRect.adjusted(-4, 0, 4, 0));
        painter.setClipPath(clip.subtracted(notch));
    }
    painter.setPen(QPen(border, width));
    painter.drawPath(outline);
    painter.restore();

    // Resting, the label stands in for an empty, unfocused field's text.
    if (t > 0 || _edit->text().isEmpty()) {
        painter.setFont(labelFont);
        painter.setPen(failed ? colors::error : (focused ? colors::teal : colors::body));
        painter.drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, _label);
    }
}

}  // namespace tlv
