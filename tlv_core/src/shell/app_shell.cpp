#include "shell/app_shell.h"

#include "academy/session.h"
#include "desktop/update_banner.h"
#include "shell/sidebar.h"
#include "widgets/dialog.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tlv {

AppShell::AppShell(Session& session, Updater& updater, QList<NavItem> items, QWidget* parent)
    : QWidget(parent),
      _session(session),
      _items(std::move(items)),
      _sidebar(new Sidebar(session, _items)),
      _pageArea(new QVBoxLayout) {
    setObjectName(QStringLiteral("appShell"));
    _levels = new QStackedLayout(this);
    auto* frame = new QWidget;
    _levels->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_sidebar);

    auto* main = new QVBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addWidget(new UpdateBanner(updater));
    _pageArea->setContentsMargins(0, 0, 0, 0);
    main->addLayout(_pageArea, 1);
    row->addLayout(main, 1);

    connect(_sidebar, &Sidebar::selected, this, &AppShell::select);
    connect(_sidebar, &Sidebar::signOutRequested, this, &AppShell::confirmSignOut);
    select(0);
}

void AppShell::select(int index) {
    if (index < 0 || index >= _items.size()) return;
    _index = index;
    _sidebar->setSelected(index);
    // The page that was shown goes with its timers and data; the chosen one starts afresh.
    if (_page) {
        _page->hide();
        _page->deleteLater();
    }
    _page = _items[index].builder ? _items[index].builder() : new QWidget;
    _page->setProperty("navIndex", index);
    _pageArea->addWidget(_page);
}

void AppShell::showAbove(QWidget* page) {
    if (page == _above) {
        _levels->setCurrentWidget(page);
        return;
    }
    // One page above the shell at a time: the one it replaces goes.
    if (_above) {
        _above->hide();
        _above->deleteLater();
    }
    _above = page;
    _levels->addWidget(page);
    _levels->setCurrentWidget(page);
    // The shell shows again only when the page shown above it goes, not one it replaced.
    // (Tied to the layout: when the shell itself goes, the layout goes first.)
    connect(page, &QObject::destroyed, _levels, [this, page] {
        if (!_above || _above.data() == page) _levels->setCurrentIndex(0);
    });
}

QWidget* AppShell::pageAbove() const {
    return _above;
}

void AppShell::confirmSignOut() {
    showDialog(this, QStringLiteral("Sign out?"),
               QStringLiteral("Classes won't ring on this PC until you sign in again."),
               QStringLiteral("Stay signed in"), QStringLiteral("Sign out"), this, [this](bool confirmed) {
                   if (confirmed) _session.signOut(this, {});
               });
}

}  // namespace tlv
