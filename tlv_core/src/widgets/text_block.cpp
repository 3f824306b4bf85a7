#include "widgets/text_block.h"

#include "widgets/tool_tip.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

namespace tlv {
namespace {

constexpr int kWidestHint = 2000;

}  // namespace

TextBlock::TextBlock(const QString& text, const TextStyle& style, TextOptions options, QWidget* parent)
    : QWidget(parent), _text(text), _style(style), _options(options) {
    _options.maxLines = std::max(0, _options.maxLines);
    setFont(style.font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    textChanged();
}

void TextBlock::setText(const QString& text) {
    if (text == _text) return;
    _text = text;
    textChanged();
}

void TextBlock::setTextStyle(const TextStyle& style) {
    _style = style;
    setFont(style.font);
    textChanged();
}

void TextBlock::textChanged() {
    _cache = {};
    setAccessibleName(_text);
    updateGeometry();
    update();
}

void TextBlock::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) _cache = {};
    QWidget::changeEvent(event);
}

QString TextBlock::shownText() const {
    if (_options.collapseSpaces) return _text.simplified();
    QString text = _text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

int TextBlock::lineHeight() const {
    if (_style.lineHeight > 0) {
        const qreal size = _style.font.pixelSize() > 0 ? _style.font.pixelSize() : _style.font.pointSizeF();
        return std::max(1, int(std::lround(size * _style.lineHeight)));
    }
    return QFontMetrics(_style.font).height();
}

// A line height tighter than the face's own lets the glyphs reach past their line; the block keeps
// that much room above its first line and below its last.
int TextBlock::overhang() const {
    if (_style.lineHeight <= 0) return 0;
    const QFontMetricsF metrics(_style.font);
    return std::max(0, int(std::ceil((metrics.ascent() + metrics.descent() - lineHeight()) / 2)));
}

const TextBlock::Layout& TextBlock::layoutAt(int width) const {
    if (_cache.width == width) return _cache;
    _cache = Layout{width, {}, false};
    const QString text = shownText();
    if (width <= 0 || text.isEmpty()) return _cache;

    QTextLayout layout(text, _style.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LayoutDirectionAuto);
    layout.setTextOption(option);
    const QFontMetricsF metrics(_style.font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (_options.maxLines > 0 && int(_cache.lines.size()) == _options.maxLines - 1) {
            QString rest = text.mid(line.textStart());
            const bool more = line.textStart() + line.textLength() < text.size();
            if (more) {
                rest.replace(QChar::LineSeparator, u' ');
                _cache.lines << metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
                _cache.elided = true;
            } else {
                _cache.lines << rest.remove(QChar::LineSeparator);
            }
            break;
        }
        QString piece = text.mid(line.textStart(), line.textLength());
        piece.remove(QChar::LineSeparator);
        // Spaces where a line wrapped are not shown; spaces the text starts a line with are.
        while (piece.endsWith(u' ')) piece.chop(1);
        _cache.lines << piece;
    }
    layout.endLayout();
    return _cache;
}

QStringList TextBlock::linesAt(int width) const {
    return layoutAt(width).lines;
}

bool TextBlock::elided() const {
    return layoutAt(contentsRect().width()).elided;
}

int TextBlock::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int lines = std::max(1, int(layoutAt(width - margins.left() - margins.right()).lines.size()));
    return lines * lineHeight() + 2 * overhang() + margins.top() + margins.bottom();
}

QSize TextBlock::sizeHint() const {
    // The widest paragraph on one line; layouts give less when they have less.
    const QFontMetricsF metrics(_style.font);
    const QStringList paragraphs = shownText().split(QChar::LineSeparator);
    qreal widest = 0;
    for (const QString& paragraph : paragraphs)
        widest = std::max(widest, metrics.horizontalAdvance(paragraph));
    const QMargins margins = contentsMargins();
    const int textWidth = int(std::ceil(widest)) + 1;
    const int width = std::min(kWidestHint, textWidth) + margins.left() + margins.right();
    if (textWidth > kWidestHint) return {width, heightForWidth(std::max(1, width))};
    // At that width every paragraph is one line: the height needs no layout of its own (layouts ask
    // for size hints often, and the block is laid out again at the width it gets anyway).
    int lines = int(paragraphs.size());
    if (_options.maxLines > 0) lines = std::min(lines, _options.maxLines);
    return {width, std::max(1, lines) * lineHeight() + 2 * overhang() + margins.top() + margins.bottom()};
}

QSize TextBlock::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {margins.left() + margins.right(),
            lineHeight() + 2 * overhang() + margins.top() + margins.bottom()};
}

void TextBlock::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A clamped text shows the whole of itself in a tooltip; a tooltip set by others is left alone.
    const bool clamped = elided();
    if (clamped && (toolTip().isEmpty() || _ownTip)) {
        setToolTip(plainToolTip(_text));
        _ownTip = true;
    } else if (!clamped && _ownTip) {
        setToolTip({});
        _ownTip = false;
    }
}

void TextBlock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(_style.font);
    painter.setPen(_style.color);
    const QFontMetricsF metrics(_style.font);
    const QRect area = contentsRect();
    const QStringList& lines = layoutAt(area.width()).lines;
    const int line = lineHeight();
    const int used = int(lines.size()) * line + 2 * overhang();
    // Given more height than it needs, the text stands in the middle unless told otherwise.
    int top = area.top() + overhang();
    if (_options.alignment & Qt::AlignBottom)
        top += area.height() - used;
    else if (!(_options.alignment & Qt::AlignTop))
        top += (area.height() - used) / 2;
    // Each line's glyphs centred in its line box, as CSS spreads the leading.
    const qreal baseline = (line - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qreal y = top + qreal(i) * line + baseline;
        const qreal advance = metrics.horizontalAdvance(lines[i]);
        qreal x = 0;
        if (_options.alignment & Qt::AlignHCenter) x = (area.width() - advance) / 2;
        if (_options.alignment & Qt::AlignRight) x = area.width() - advance;
        painter.drawText(QPointF(area.left() + std::max<qreal>(0, x), y), lines[i]);
    }
}

TextBlock* makeText(const QString& text, const TextStyle& style, TextOptions options, const QString& name) {
    auto* block = new TextBlock(text, style, options);
    if (!name.isEmpty()) block->setObjectName(name);
    return block;
}

}  // namespace tlv
