#pragma once

#include "shell/nav_item.h"

#include <functional>

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

class QToolButton;

namespace tlv {

class CountPill;
class Session;

// One entry of the sidebar: icon and label, with the selected look (raised navy, gold edge).
class SidebarItem : public QAbstractButton {
    Q_OBJECT

public:
    SidebarItem(const NavItem& item, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool selected() const { return _selected; }
    // A number in a pill at the right (unread messages, say); none at 0.
    void setCount(long long count);
    long long count() const { return _count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placePill();

    Icon _icon;
    long long _count = 0;
    QPointer<CountPill> _pill;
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
    void setCount(int index, long long count);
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
