#pragma once

#include "academy/academy.h"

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

}  // namespace tlv::sign_in
