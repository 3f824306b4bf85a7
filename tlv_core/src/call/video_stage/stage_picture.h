#pragma once

#include "call/video_stage/video_stage_rules.h"

#include <optional>

#include <QWidget>

namespace tlv {
class TextBlock;
}

namespace tlv::call {

class StagePill;
class VideoView;

// The stage's picture area, 4:3 on a dark ground: the large view (or, without a picture, an icon
// over a line of text), the small view at the lower right, the student's pill at the top left and
// the teacher's connection at the top right.
class StagePicture : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSmall{150, 100};
    static constexpr int kInset = 12;

    explicit StagePicture(QWidget* parent = nullptr);

    void show(const stage::Views& views, const QString& placeholder, const QString& studentPill,
              const std::optional<QString>& qualityPill);

    VideoView* large() const { return _large; }
    VideoView* small() const { return _small; }
    QString placeholder() const;
    QString studentPill() const;
    QString qualityPill() const;  // "" when not shown

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 3 / 4; }
    QSize sizeHint() const override { return {400, 300}; }

signals:
    void smallClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    VideoView* _large;
    VideoView* _small;
    QWidget* _placeholder;
    TextBlock* _placeholderText;
    StagePill* _studentPill;
    StagePill* _qualityPill;
};

}  // namespace tlv::call
