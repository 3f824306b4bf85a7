#include "sign_in/split.h"

#include "icons.h"
#include "sign_in/mark.h"
#include "theme.h"
#include "widgets/clamped_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tlv::sign_in {
namespace {

QLabel* styledLabel(const QString& text, const TextStyle& style) {
    auto* label = new QLabel(text);
    applyTextStyle(label, style);
    label->setWordWrap(true);
    return label;
}

QWidget* makeBrandPanel(const QString& title, const QString& tagline, const std::optional<Academy>& academy) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("brandPanel"));
    panel->setFixedWidth(Split::kBrandWidth);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colors::ink);
    panel->setPalette(palette);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(44, 40, 44, 36);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new Mark(academy));
    auto* name =
        new ClampedText(academy ? academy->name : QStringLiteral("Tilavo"), TLV::display(20, Qt::white), 2);
    name->setObjectName(QStringLiteral("academyName"));
    top->addWidget(name, 1);
    column->addLayout(top);
    column->addStretch(1);

    column->addWidget(styledLabel(QStringLiteral("Assalamu alaikum."), TLV::display(44, Qt::white)));
    column->addSpacing(14);
    auto* taglineLabel = styledLabel(tagline, {TLV::text(16), colors::onNavy});
    taglineLabel->setMaximumWidth(420);
    // Line height 1.5 through the label's rich-text layout.
    taglineLabel->setText(
        QStringLiteral("<div style=\"line-height:150%\">%1</div>").arg(tagline.toHtmlEscaped()));
    column->addWidget(taglineLabel);
    column->addStretch(1);

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    auto* icon = new QLabel(iconGlyph(Icon::monitor));
    applyTextStyle(icon, {iconFont(15), colors::onNavyMuted});
    footer->addWidget(icon);
    footer->addWidget(styledLabel(title, {TLV::text(13), colors::onNavyMuted}), 1);
    column->addLayout(footer);
    return panel;
}

}  // namespace

Split::Split(const QString& title, const QString& tagline, QWidget* form,
             const std::optional<Academy>& academy, QWidget* parent)
    : QWidget(parent), _banner(new QVBoxLayout), _brand(makeBrandPanel(title, tagline, academy)) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::page);
    setPalette(palette);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _banner->setContentsMargins(0, 0, 0, 0);
    _banner->setSpacing(0);
    column->addLayout(_banner);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_brand);
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("formArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(new CenteredColumn(form, kFormWidth, 40));
    // The page colour shows through the form area at every width.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    row->addWidget(scroll, 1);
    column->addLayout(row, 1);
}

void Split::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    _brand->setVisible(width() > kBreakpoint);
}

CenteredColumn::CenteredColumn(QWidget* child, int maxWidth, int padding, QWidget* parent)
    : QWidget(parent), _child(child), _maxWidth(maxWidth), _padding(padding) {
    child->setParent(this);
    child->installEventFilter(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CenteredColumn::childWidth(int width) const {
    return qMax(0, qMin(_maxWidth, width - 2 * _padding));
}

int CenteredColumn::childHeight(int width) const {
    const int w = childWidth(width);
    return _child->hasHeightForWidth() ? _child->heightForWidth(w) : _child->sizeHint().height();
}

int CenteredColumn::heightForWidth(int width) const {
    return childHeight(width) + 2 * _padding;
}

QSize CenteredColumn::sizeHint() const {
    return {_maxWidth + 2 * _padding, heightForWidth(_maxWidth + 2 * _padding)};
}

QSize CenteredColumn::minimumSizeHint() const {
    return {0, 0};
}

void CenteredColumn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

bool CenteredColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _child && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void CenteredColumn::place() {
    const int w = childWidth(width());
    const int h = childHeight(width());
    setMinimumHeight(h + 2 * _padding);
    _child->setGeometry((width() - w) / 2, qMax(_padding, (height() - h) / 2), w, h);
}

}  // namespace tlv::sign_in
