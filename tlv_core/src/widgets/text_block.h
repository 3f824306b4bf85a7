#pragma once

#include "style/theme.h"

#include <QStringList>
#include <QWidget>

namespace tlv {

struct TextOptions {
    int maxLines = 0;  // 0: as many lines as the text needs; otherwise the last one ends in "…"
    Qt::Alignment alignment = Qt::AlignLeft;  // vertically centred unless AlignTop or AlignBottom
    bool collapseSpaces = false;  // runs of white space and line breaks as one space (names, titles)
};

// The one way text is shown: always plain text (never markup), wrapped at word boundaries and inside
// a word when the word alone is wider than the space, with the style's line height, optionally
// clamped to a number of lines with an ellipsis and the full text in a tooltip. It never asks for
// more width than it is given, so whatever a server sends cannot widen a page.
class TextBlock : public QWidget {
    Q_OBJECT

public:
    TextBlock(const QString& text, const TextStyle& style, TextOptions options = {},
              QWidget* parent = nullptr);

    const QString& text() const { return _text; }
    void setText(const QString& text);
    const TextStyle& textStyle() const { return _style; }
    void setTextStyle(const TextStyle& style);
    const TextOptions& options() const { return _options; }

    // The lines shown at `width`, as drawn (the last one elided when the text is clamped).
    QStringList linesAt(int width) const;
    // True when the text does not fit in its lines at the current width.
    bool elided() const;
    // The height of one line.
    int lineHeight() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Layout {
        int width = -1;
        QStringList lines;
        bool elided = false;
    };
    const Layout& layoutAt(int width) const;
    QString shownText() const;
    int overhang() const;
    void textChanged();

    QString _text;
    TextStyle _style;
    TextOptions _options;
    mutable Layout _cache;
    bool _ownTip = false;
};

// A text block with an object name, for tests and the tour to find it.
TextBlock* makeText(const QString& text, const TextStyle& style, TextOptions options = {},
                    const QString& name = {});

}  // namespace tlv
