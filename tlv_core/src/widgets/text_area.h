#pragma once

#include "widgets/field_frame.h"

#include <QPlainTextEdit>

namespace tlv {

// A multi-line text field in the shared field frame that grows with its text from `minLines` to
// `maxLines` lines and scrolls beyond that.
class TextArea : public FieldFrame {
    Q_OBJECT

public:
    TextArea(int minLines, int maxLines, const QString& label = {}, QWidget* parent = nullptr);

    QPlainTextEdit* edit() const { return _edit; }
    QString toPlainText() const { return _edit->toPlainText(); }
    void setPlainText(const QString& text) { _edit->setPlainText(text); }

    // The lines the text takes at the current width, wrapped lines included.
    int lineCount() const;
    int shownLines() const { return _shownLines; }

signals:
    void textChanged();

protected:
    bool editorEmpty() const override { return _edit->document()->isEmpty(); }
    void setEditorPlaceholder(const QString& text) override { _edit->setPlaceholderText(text); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QPlainTextEdit* _edit;
    int _minLines;
    int _maxLines;
    int _shownLines = 0;
};

}  // namespace tlv
