#pragma once

#include "style/icons.h"

#include <functional>
#include <optional>

#include <QWidget>

namespace tlv::messages {

// One conversation in the contact column: the avatar (initials, or an icon) with the online dot,
// the name and a second line, each on one line, and the unread count. Selected, it is tinted.
class ContactTile : public QWidget {
    Q_OBJECT

public:
    struct Fields {
        QString name;
        QString last;  // the second line
        long long unread = 0;
        bool online = false;
        bool selected = false;
        std::optional<Icon> icon;  // in place of the initials

        bool operator==(const Fields&) const = default;
    };

    ContactTile(Fields fields, std::function<void()> onTap, QWidget* parent = nullptr);

    const Fields& fields() const { return _fields; }
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Fields _fields;
    std::function<void()> _onTap;
    bool _hovered = false;
};

}  // namespace tlv::messages
