#pragma once

#include "base/json.h"
#include "widgets/hero_panel.h"

#include <functional>
#include <optional>

#include <QDateTime>
#include <QPointer>

namespace tlv {
class TextBlock;
}

namespace tlv::tutor::today {

// The hero panel of the Today page: the next class with its countdown and the button that starts
// it, or "All done for today".
class NextClass : public HeroPanel {
    Q_OBJECT

public:
    // `starting`: the class whose start is on its way, if any; while one is, no start is offered.
    NextClass(const Json* upcoming, const QDateTime& now, std::optional<long long> starting,
              std::function<void(const Json&)> onStart, QWidget* parent = nullptr);

    // Moves the countdown on; the panel itself is made again when what it offers changes.
    void setNow(const QDateTime& now);
    // What the panel offers at `now`, to know when it must be made again.
    static QString state(const Json* upcoming, const QDateTime& now);

private:
    Json _class;
    QPointer<TextBlock> _countdownText;
};

}  // namespace tlv::tutor::today
