#pragma once

#include <QPlainTextEdit>

namespace tlv {

// A multi-line text field in the app's field style that grows with its text from `minLines` to
// `maxLines` lines and scrolls beyond that.
class TextArea : public QPlainTextEdit {
    Q_OBJECT

public:
    TextArea(int minLines, int maxLines, QWidget* parent = nullptr);

    // The lines the text takes at the current width, wrapped lines included.
    int lineCount() const;
    int shownLines() const { return _shownLines; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    int _minLines;
    int _maxLines;
    int _shownLines = 0;
};

}  // namespace tlv
