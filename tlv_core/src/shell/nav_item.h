#pragma once

#include "style/icons.h"

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace tlv {

// One sidebar entry: its label and icon, the page it opens, and a group heading shown above it.
struct NavItem {
    QString label;
    Icon icon;
    std::function<QWidget*()> builder;
    std::optional<QString> group;
};

}  // namespace tlv
