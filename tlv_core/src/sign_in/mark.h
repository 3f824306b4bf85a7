#pragma once

#include "academy/academy.h"

#include <optional>

#include <QPixmap>
#include <QWidget>

namespace tlv::sign_in {

// The app's own mark: a gold crescent in a raised navy box.
class Crescent : public QWidget {
    Q_OBJECT

public:
    static constexpr int kSize = 44;
    explicit Crescent(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The academy's logo, or the crescent when there is none or it cannot be loaded.
class Mark : public QWidget {
    Q_OBJECT

public:
    // A logo is some kilobytes; a larger answer is no logo.
    static constexpr qint64 kMaxLogoBytes = 1024 * 1024;

    explicit Mark(const std::optional<Academy>& academy, QWidget* parent = nullptr);
    bool showsLogo() const { return !_logo.isNull(); }

    // Where the logo comes from: a full URL as given, otherwise a path on the academy's origin.
    static QString logoUrl(const Academy& academy);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _logo;
    Crescent* _crescent;
};

}  // namespace tlv::sign_in
