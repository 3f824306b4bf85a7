#pragma once

#include "style/icons.h"

#include <QAbstractButton>

namespace tlv::call {

// One of the stage's controls: a pill with an icon and a bold label (also its tooltip), filled navy
// while what it controls is on, white with an outline while it is off.
class StageControl : public QAbstractButton {
    Q_OBJECT

public:
    explicit StageControl(QWidget* parent = nullptr);

    void set(bool active, Icon icon, const QString& label);
    bool active() const { return _active; }
    Icon icon() const { return _icon; }
    QString label() const { return text(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _active = false;
    Icon _icon = Icon::mic;
};

}  // namespace tlv::call
