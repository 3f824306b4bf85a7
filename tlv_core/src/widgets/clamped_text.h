#pragma once

#include "theme.h"

#include <QWidget>

namespace tlv {

// Text that wraps onto at most `lines` lines, the last one cut with an ellipsis.
class ClampedText : public QWidget {
    Q_OBJECT

public:
    ClampedText(const QString& text, const TextStyle& style, int lines, QWidget* parent = nullptr);

    const QString& text() const { return _text; }
    void setText(const QString& text);
    void setStyle(const TextStyle& style);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines shown at `width`.
    QStringList linesAt(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineHeight() const;

    QString _text;
    TextStyle _style;
    int _lines;
};

}  // namespace tlv
