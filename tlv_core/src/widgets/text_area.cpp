#include "widgets/text_area.h"

#include "theme.h"

#include <algorithm>

#include <QTextBlock>
#include <QTextLayout>

namespace tlv {
namespace {

constexpr int kPadding = 12;

}  // namespace

TextArea::TextArea(int minLines, int maxLines, QWidget* parent)
    : QPlainTextEdit(parent), _minLines(minLines), _maxLines(std::max(minLines, maxLines)) {
    setObjectName(QStringLiteral("textArea"));
    setFont(TLV::text(14));
    setTabChangesFocus(true);
    setStyleSheet(QStringLiteral(
        "#textArea { background: white; color: #0F1B3D; border: 1px solid #C5CDDD; border-radius: 12px; "
        "padding: 8px 10px; } #textArea:focus { border: 2px solid #0F7C74; padding: 7px 9px; }"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QPlainTextEdit::textChanged, this, &TextArea::fit);
    fit();
}

int TextArea::lineCount() const {
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

void TextArea::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fit();  // a new width can wrap the text onto more or fewer lines
}

void TextArea::fit() {
    const int lines = std::clamp(lineCount(), _minLines, _maxLines);
    if (lines == _shownLines) return;
    _shownLines = lines;
    const int lineHeight = fontMetrics().lineSpacing();
    setFixedHeight(lines * lineHeight + 2 * kPadding + int(document()->documentMargin() * 2));
}

}  // namespace tlv
