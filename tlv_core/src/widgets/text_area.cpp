#include "widgets/text_area.h"

#include "style/theme.h"

#include <algorithm>

#include <QEvent>
#include <QTextBlock>
#include <QTextLayout>

namespace tlv {

TextArea::TextArea(int minLines, int maxLines, const QString& label, QWidget* parent)
    : FieldFrame(new QPlainTextEdit, label, 0, parent),
      _edit(qobject_cast<QPlainTextEdit*>(editor())),
      _minLines(minLines),
      _maxLines(std::max(minLines, maxLines)) {
    _edit->setFrameShape(QFrame::NoFrame);
    _edit->setFont(TLV::text(14));
    _edit->setTabChangesFocus(true);
    _edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lines wrap at the field's width, so there is never anything to the side to scroll to.
    _edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _edit->viewport()->setAutoFillBackground(false);
    _edit->document()->setDocumentMargin(0);
    _edit->installEventFilter(this);
    connect(_edit, &QPlainTextEdit::textChanged, this, [this] {
        fit();
        editorChanged();
        emit textChanged();
    });
    fit();
}

int TextArea::lineCount() const {
    int lines = 0;
    for (QTextBlock block = _edit->document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        lines += layout && layout->lineCount() > 0 ? layout->lineCount() : 1;
    }
    return lines;
}

bool TextArea::eventFilter(QObject* watched, QEvent* event) {
    // A new width can wrap the text onto more or fewer lines.
    if (watched == _edit && event->type() == QEvent::Resize) fit();
    return FieldFrame::eventFilter(watched, event);
}

void TextArea::fit() {
    const int lines = std::clamp(lineCount(), _minLines, _maxLines);
    if (lines == _shownLines) return;
    _shownLines = lines;
    const int editorHeight = lines * _edit->fontMetrics().lineSpacing() + 2 * int(_edit->frameWidth()) + 4;
    _edit->setFixedHeight(editorHeight);
    // The field is as tall as its box, now, not once the layout gets round to it.
    setFixedHeight(heightAround(editorHeight));
}

}  // namespace tlv
