#pragma once

#include "shell/nav_item.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace tlv {

class Session;
class Sidebar;
class Updater;

// The signed-in frame: the sidebar at the left, the update banner and the selected entry's page at
// the right. Each selection makes the page afresh, so it always shows fresh data.
class AppShell : public QWidget {
    Q_OBJECT

public:
    AppShell(Session& session, Updater& updater, QList<NavItem> items, QWidget* parent = nullptr);

    void select(int index);
    int index() const { return _index; }
    QWidget* page() const { return _page; }
    Sidebar* sidebar() const { return _sidebar; }

    // Asks "Sign out?" and signs out when the teacher confirms.
    void confirmSignOut();

    // Shows `page` over the whole shell, sidebar included, until the page goes; the shell's own
    // page stays alive underneath. One page at a time: a new one replaces (and deletes) the one
    // shown; showing the page shown again only brings it forward.
    void showAbove(QWidget* page);
    QWidget* pageAbove() const;

private:
    Session& _session;
    QList<NavItem> _items;
    Sidebar* _sidebar;
    QVBoxLayout* _pageArea;
    QStackedLayout* _levels;
    QPointer<QWidget> _above;
    QPointer<QWidget> _page;
    int _index = -1;
};

}  // namespace tlv
