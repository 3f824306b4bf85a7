#pragma once

#include "widgets/surface.h"

#include <optional>

#include <QList>
#include <QPointer>

class QHBoxLayout;

namespace tlv {
class FlowLayout;
class Initial;
class Tag;
class TextBlock;
}  // namespace tlv

namespace tlv::call {

class ClassClock;

// What the header shows.
struct HeaderModel {
    QString studentName;
    QString subtitle;
    QString status;
    QString statusLabel;
    std::optional<long long> elapsedSeconds;  // only while live
    long long minutes = 0;
};

// The class room's navy card: who the class is with, the class clock while live, the status and
// the actions the status allows.
class ClassHeader : public Surface {
    Q_OBJECT

public:
    explicit ClassHeader(QWidget* parent = nullptr);

    void show(const HeaderModel& model);
    // Replaces the action buttons (they belong to the header from then on).
    void setActions(const QList<QWidget*>& actions);

    ClassClock* clock() const { return _clock; }
    Tag* statusTag() const { return _tag; }

private:
    QHBoxLayout* _row;
    QPointer<Initial> _initial;
    QString _initialName;
    TextBlock* _name;
    TextBlock* _subtitle;
    ClassClock* _clock;
    Tag* _tag;
    QWidget* _actionsBox;
    FlowLayout* _actions;
};

}  // namespace tlv::call
