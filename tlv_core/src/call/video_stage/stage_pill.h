#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace tlv::call {

// A line of plain text in a rounded pill over the video, cut short with an ellipsis when it does
// not fit. Drawn from a picture made once per text and size: the pill is repainted with every new
// picture under it, and shaping its text and rounding its box each time cost as much as drawing
// the picture.
class StagePill : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 26;
    static constexpr int kPadding = 10;

    explicit StagePill(const QString& name, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return _text; }
    // As wide as the whole text with its padding.
    int naturalWidth() const;
    // The text as it fits the pill's width now.
    QString shownText() const;
    QSize sizeHint() const override { return {naturalWidth(), kHeight}; }
    // For tests: how many times the pill was drawn afresh.
    int drawings() const { return _drawings; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString _text;
    QPixmap _drawn;
    int _drawings = 0;
};

}  // namespace tlv::call
