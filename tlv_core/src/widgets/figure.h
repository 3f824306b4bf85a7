#pragma once

#include "style/icons.h"
#include "style/theme.h"
#include "widgets/panel.h"

#include <QString>

namespace tlv {

class TextBlock;

// One key number in a panel: a label above the value, and the tone's icon box on the right.
class Figure : public Panel {
    Q_OBJECT

public:
    Figure(const QString& label, const QString& value, Icon icon, Tone tone, QWidget* parent = nullptr);

    Tone tone() const { return _tone; }
    QString label() const;
    QString value() const;
    void setValue(const QString& value);

    // Grey figures show their value in ink; every other tone in its foreground.
    static QColor valueColor(Tone tone);

private:
    Tone _tone;
    TextBlock* _label;
    TextBlock* _value;
};

}  // namespace tlv
