#pragma once

#include "academy.h"

#include <optional>

#include <QWidget>

class QVBoxLayout;

namespace tlv::sign_in {

// The frame of both sign-in screens: the update banner strip across the top, then a navy brand
// panel at the left on wide windows and the form centred in the rest.
class Split : public QWidget {
    Q_OBJECT

public:
    static constexpr int kBreakpoint = 860;  // wider than this shows the brand panel
    static constexpr int kBrandWidth = 440;
    static constexpr int kFormWidth = 400;

    Split(const QString& title, const QString& tagline, QWidget* form, const std::optional<Academy>& academy,
          QWidget* parent = nullptr);

    QWidget* brandPanel() const { return _brand; }
    // The strip above everything, kept for the update banner.
    QVBoxLayout* bannerSlot() const { return _banner; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* _banner;
    QWidget* _brand;
};

// Holds one child at most `maxWidth` wide, centred both ways in the space it gets, and asks for the
// child's full height so a scroll area around it can scroll.
class CenteredColumn : public QWidget {
    Q_OBJECT

public:
    CenteredColumn(QWidget* child, int maxWidth, int padding, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int childWidth(int width) const;
    int childHeight(int width) const;
    void place();

    QWidget* _child;
    int _maxWidth;
    int _padding;
};

}  // namespace tlv::sign_in
