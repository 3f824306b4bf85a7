#pragma once

#include "icons.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVariantAnimation;

namespace tlv {

// An outlined text field whose label rests inside it and floats up onto the outline when the field
// has focus or text, with an optional leading icon, trailing controls and an error text below.
class TextField : public QWidget {
    Q_OBJECT

public:
    static constexpr int kTop = 8;  // room for the floated label above the outline

    explicit TextField(const QString& label, QWidget* parent = nullptr);

    QLineEdit* edit() const { return _edit; }
    QString text() const { return _edit->text(); }
    const QString& label() const { return _label; }

    void setLeadingIcon(Icon icon);
    void addTrailing(QWidget* control);

    // A non-empty error draws the outline in the error colour and shows the text under the field.
    void setError(const QString& error);
    QString error() const;

    bool labelFloats() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    static constexpr int kBoxHeight = 52;

    void updateFloat();
    QRectF boxRect() const;

    QString _label;
    QLineEdit* _edit;
    QHBoxLayout* _row;
    QLabel* _icon = nullptr;
    QLabel* _errorText;
    QVariantAnimation* _float;
    qreal _floatProgress = 0;
};

}  // namespace tlv
