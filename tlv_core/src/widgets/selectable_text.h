#pragma once

#include "style/theme.h"

#include <memory>

#include <QHash>
#include <QTextCursor>
#include <QWidget>

class QTextDocument;

namespace tlv {

// Plain text the reader can select and copy (drag, double-click a word, Ctrl+A, Ctrl+C, the context
// menu), wrapped at word boundaries and inside a word when the word alone is wider than the space.
// Like TextBlock it never asks for more width than it is given; its size hint is the width the text
// would take on unwrapped lines, so a container can shrink around short texts.
class SelectableText : public QWidget {
    Q_OBJECT

public:
    SelectableText(const QString& text, const TextStyle& style, QWidget* parent = nullptr);
    ~SelectableText() override;

    QString text() const;
    QString selectedText() const;
    void selectAll();
    // The selection's colours (they must read on the background the text stands on).
    void setSelectionColors(const QColor& background, const QColor& text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void layOutAt(int width) const;
    int positionAt(const QPoint& point) const;
    void copy() const;

    std::unique_ptr<QTextDocument> _document;
    QTextCursor _selection;
    QColor _selectionBackground = colors::teal;
    QColor _selectionText = colors::white;
    mutable int _width = -1;  // the width the document is laid out at
    mutable int _natural = -1;
    mutable QHash<int, int> _heights;
};

}  // namespace tlv
