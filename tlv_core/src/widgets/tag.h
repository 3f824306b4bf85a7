#pragma once

#include "style/theme.h"

#include <QString>
#include <QWidget>

namespace tlv {

// A short status word in a pill of its tone.
class Tag : public QWidget {
    Q_OBJECT

public:
    Tag(const QString& label, Tone tone, QWidget* parent = nullptr);

    QString label() const { return _label; }
    void setLabel(const QString& label);
    Tone tone() const { return _tone; }
    void setTone(Tone tone);

    // A status is a word or two: a longer label never asks for more than this, so the texts beside
    // it keep their room.
    static constexpr int kWidest = 260;

    // The whole label on one line; given less, the label ends in "…" and shows whole in a tooltip.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The label as drawn at the current width.
    QString shownLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString _label;
    Tone _tone;
};

}  // namespace tlv
