#pragma once

#include "shell/nav_item.h"

#include <functional>

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class QToolButton;

namespace tlv {

class Session;

// One entry of the sidebar: icon and label, with the selected look (raised navy, gold edge).
class SidebarItem : public QAbstractButton {
    Q_OBJECT

public:
    SidebarItem(const NavItem& item, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool selected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Icon _icon;
    bool _selected = false;
    bool _hovered = false;
};

// The navy column at the left: the academy, the entries in their groups, and the account block.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 248;

    Sidebar(Session& session, const QList<NavItem>& items, QWidget* parent = nullptr);

    void setSelected(int index);
    const QList<SidebarItem*>& entries() const { return _entries; }
    QToolButton* signOutButton() const { return _signOut; }

Q_SIGNALS:
    void selected(int index);
    void signOutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* header(Session& session);
    QWidget* accountBlock(Session& session);

    QList<SidebarItem*> _entries;
    QToolButton* _signOut = nullptr;
};

}  // namespace tlv
