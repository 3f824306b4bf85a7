/*
 * Shows read-only text by laying out and drawing a QTextDocument directly, with the selection held
 * as a cursor on that document. Mouse, keyboard and menu actions move the cursor and ask for a
 * repaint; copying reads it back. One document serves both measuring and drawing, so a size query
 * can leave it wrapped at some other width. That is why painting and hit testing first call
 * layOutAt() with the widget's real width.
 */
#include "widgets/selectable_text.h"

#include "style/sheets.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

namespace tlv {
namespace {

constexpr int kWidestHint = 2000;
constexpr int kKeptHeights = 16;

}  // namespace

SelectableText::SelectableText(const QString& text, const TextStyle& style, QWidget* parent)
    : QWidget(parent), _document(std::make_unique<QTextDocument>()) {
    setFont(style.font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    setAccessibleName(text);

    // With no margin, document and widget coordinates match, so mouse points go to hitTest()
    // unshifted.
    _document->setDocumentMargin(0);
    _document->setDefaultFont(style.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _document->setDefaultTextOption(option);
    _document->setPlainText(text);  // never markup
    if (style.lineHeight > 0) {
        QTextCursor all(_document.get());
        all.select(QTextCursor::Document);
        QTextBlockFormat block;
        // Proportional height is a percentage: a lineHeight of 1.4 becomes 140.
        block.setLineHeight(style.lineHeight * 100, QTextBlockFormat::ProportionalHeight);
        all.mergeBlockFormat(block);
    }
    QTextCursor all(_document.get());
    all.select(QTextCursor::Document);
    QTextCharFormat ink;
    ink.setForeground(style.color);
    all.mergeCharFormat(ink);
    _selection = QTextCursor(_document.get());
}

// Defined here, where QTextDocument is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
SelectableText::~SelectableText() = default;

QString SelectableText::text() const {
    return _document->toPlainText();
}

QString SelectableText::selectedText() const {
    // Paragraph breaks come back as U+2029 from a cursor; the clipboard wants line breaks.
    return _selection.selectedText().replace(QChar::ParagraphSeparator, u'\n');
}

void SelectableText::selectAll() {
    _selection.select(QTextCursor::Document);
    update();
}

void SelectableText::setSelectionColors(const QColor& background, const QColor& text) {
    _selectionBackground = background;
    _selectionText = text;
    update();
}

void SelectableText::layOutAt(int width) const {
    if (width == _width) return;
    // A negative text width would turn wrapping off in QTextDocument, so the floor is 1.
    _document->setTextWidth(std::max(1, width));
    _width = width;
}

int SelectableText::heightForWidth(int width) const {
    // Layouts ask at several widths in turn; each height is worked out once.
    if (const auto known = _heights.constFind(width); known != _heights.cend()) return *known;
    layOutAt(width);
    const int height = int(std::ceil(_document->size().height()));
    // The cache is emptied whole once it has outgrown the limit, which bounds it while a window is
    // dragged through many widths.
    if (_heights.size() > kKeptHeights) _heights.clear();
    _heights.insert(width, height);
    return height;
}

QSize SelectableText::sizeHint() const {
    // The unwrapped width: a short message gets a narrow box.
    if (_natural < 0) {
        // The document is laid out very wide, then idealWidth() reports how much its longest line
        // really used, rounded up so that line still fits: 83.2 becomes 84. Lines longer than
        // kWidestHint wrap even here.
        layOutAt(kWidestHint);
        _natural = std::max(1, int(std::ceil(_document->idealWidth())));
    }
    return {_natural, heightForWidth(_natural)};
}

QSize SelectableText::minimumSizeHint() const {
    // A minimum width of 0 lets a layout squeeze the text freely, while the height follows the
    // current width.
    return {0, heightForWidth(std::max(1, width()))};
}

void SelectableText::paintEvent(QPaintEvent*) {
    layOutAt(width());
    QPainter painter(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    if (_selection.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = _selection;
        selection.format.setBackground(_selectionBackground);
        selection.format.setForeground(_selectionText);
        context.selections << selection;
    }
    _document->documentLayout()->draw(&painter, context);
}

int SelectableText::positionAt(const QPoint& point) const {
    layOutAt(width());
    // A fuzzy hit picks the nearest character for points beside the text; the clamp turns a miss
    // of -1 into the start.
    return std::max(0, _document->documentLayout()->hitTest(point, Qt::FuzzyHit));
}

void SelectableText::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Moving without KeepAnchor drops the old selection and sets the anchor from which a drag
    // extends.
    _selection.setPosition(positionAt(event->position().toPoint()));
    update();
}

void SelectableText::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    _selection.setPosition(positionAt(event->position().toPoint()), QTextCursor::KeepAnchor);
    update();
}

void SelectableText::mouseDoubleClickEvent(QMouseEvent* event) {
    _selection.setPosition(positionAt(event->position().toPoint()));
    _selection.select(QTextCursor::WordUnderCursor);
    update();
}

void SelectableText::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::SelectAll)) return selectAll();
    QWidget::keyPressEvent(event);
}

void SelectableText::contextMenuEvent(QContextMenuEvent* event) {
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setStyleSheet(sheets::menu());
    QAction* copyAction = menu->addAction(QStringLiteral("Copy"), this, &SelectableText::copy);
    copyAction->setEnabled(_selection.hasSelection());
    menu->addAction(QStringLiteral("Select all"), this, &SelectableText::selectAll);
    menu->popup(event->globalPos());
}

void SelectableText::focusOutEvent(QFocusEvent* event) {
    // A selection in one message goes when another is clicked, as in any chat; a context menu of
    // its own keeps it.
    if (event->reason() != Qt::PopupFocusReason) {
        _selection.clearSelection();
        update();
    }
    QWidget::focusOutEvent(event);
}

void SelectableText::copy() const {
    // With nothing selected the clipboard keeps what it had.
    if (_selection.hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

}  // namespace tlv
