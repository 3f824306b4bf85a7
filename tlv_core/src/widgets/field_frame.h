#pragma once

#include "style/icons.h"

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVariantAnimation;

namespace tlv {

class TextBlock;

// The look every text field shares: a white box with a rounded outline (1 px field line, 2 px teal
// while its editor has focus, 1 px red with an error), an optional label that rests inside the box
// and floats up onto the outline (the outline opens under it) when the editor has focus or text, an
// optional leading icon and trailing controls, and an error text under the box. The editor is a
// frameless single- or multi-line text widget; the frame paints everything around it.
class FieldFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTop = 8;  // room above the box for a floated label

    // `boxHeight` 0 lets the box follow the editor's height (multi-line fields).
    FieldFrame(QWidget* editor, const QString& label, int boxHeight, QWidget* parent = nullptr);

    const QString& label() const { return _label; }
    QWidget* editor() const { return _editor; }

    void setLeadingIcon(Icon icon);
    // A hint shown in the empty field once its label has floated up (so the two never overlap).
    void setHint(const QString& hint);
    void addTrailing(QWidget* control);

    // A non-empty error draws the outline in the error colour and shows the text under the box.
    void setError(const QString& error);
    QString error() const;

    bool labelFloats() const;
    // 0 resting inside the box, 1 floated onto the outline; in between while it moves.
    qreal floatProgress() const { return _floatProgress; }
    // Where the floated label and the gap in the outline are, in the frame's coordinates.
    QRectF labelRect() const;
    // The outline's rectangle, in the frame's coordinates.
    QRectF boxRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Whether the editor holds text; the frame cannot know every editor's kind.
    virtual bool editorEmpty() const = 0;
    // Shows `text` as the editor's own placeholder.
    virtual void setEditorPlaceholder(const QString& text) = 0;
    // Call when the editor's text changed.
    void editorChanged();
    // The frame's height around an editor of `editorHeight` in a box that follows it.
    int heightAround(int editorHeight) const;

private:
    void updateFloat();
    QFont labelFont() const;

    QString _label;
    QString _hint;
    QWidget* _editor;
    QWidget* _box;
    QHBoxLayout* _row;
    QLabel* _icon = nullptr;
    TextBlock* _errorText;
    QVariantAnimation* _float;
    qreal _floatProgress = 0;
};

// Makes an editor frameless and see-through with the app's text and selection colours.
void styleBareEditor(QWidget* editor);

}  // namespace tlv
