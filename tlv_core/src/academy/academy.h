#pragma once

#include "base/json.h"

#include <optional>

#include <QString>

namespace tlv {

// The academy chosen by its code. `origin` is the base of every academy request.
struct Academy {
    QString name;
    QString origin;
    std::optional<QString> logo;   // a full URL, or a path on `origin`
    std::optional<QString> color;  // brand colour as the lookup gave it; stored, not shown

    Json toJson() const;
    // Nothing when `name` or `origin` is not a text, or `logo`/`color` is neither a text nor null.
    static std::optional<Academy> fromJson(const Json& json);

    bool operator==(const Academy&) const = default;
};

}  // namespace tlv
