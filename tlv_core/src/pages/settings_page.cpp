/*
 * Builds the settings page once, in the constructor, and keeps the start-with-Windows switch in
 * step with what the desktop reports. onThisPc() and account() each return a finished panel and
 * store the controls they create in members, and the constructor lines these panels up with the
 * caller's. The value behind the switch is _startsWithWindows: a zero-delay timer fills it,
 * toggleStart() changes it when the desktop accepts, and showStartState() copies it to the switch
 * after either.
 */
#include "pages/settings_page.h"

#include "academy/session.h"
#include "desktop/desktop.h"
#include "platform/platform_services.h"
#include "platform/url_launcher.h"
#include "style/icons.h"
#include "style/theme.h"
#include "widgets/buttons.h"
#include "widgets/described_title.h"
#include "widgets/divider.h"
#include "widgets/flow_layout.h"
#include "widgets/icon_box.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/switch.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tlv {
namespace {

IconBox* leadingIcon(Icon icon) {
    auto* box = new IconBox(icon, 38, metrics::iconBoxRadius, colors::paleTeal, colors::deepTeal, 18);
    // The name lets a style sheet or findChild() pick out these boxes.
    box->setObjectName(QStringLiteral("settingIcon"));
    return box;
}

QPushButton* outlinedWithIcon(const QString& text, Icon icon) {
    QPushButton* button = makeButton(text, ButtonKind::outlined);
    button->setIcon(iconImage(icon, 16, colors::ink));
    // Matches the size the image is made at; without it the button would use the style's own icon
    // size.
    button->setIconSize(QSize(16, 16));
    return button;
}

}  // namespace

SettingsPage::SettingsPage(Session& session, Desktop& desktop, QString securityPath, QList<QWidget*> extra,
                           QList<QWidget*> onThisPcToo, QWidget* parent)
    : QWidget(parent), _session(session), _desktop(desktop), _securityPath(std::move(securityPath)) {
    // The space is a widget of its own because the scaffold is given one flat list of widgets.
    // Each call makes a new one, as a widget can have only one place in a layout.
    const auto gap = [] {
        auto* space = new QWidget;
        space->setFixedHeight(16);
        return space;
    };
    // The `extra` widgets go in as given, with no gap added around them. From "On this PC" on, a
    // gap comes before each further panel, so two panels in `onThisPcToo` make three gaps,
    // counting the one before the account.
    QList<QWidget*> children = extra;
    children << onThisPc();
    for (QWidget* panel : onThisPcToo) children << gap() << panel;
    children << gap() << account();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(QStringLiteral("Settings"), QStringLiteral("This app on this PC."), {},
                                       children, PageScaffold::kSettingsWidth));

    // The registration is read once per opening, after the page is up.
    QTimer::singleShot(0, this, [this] {
        // The page is the timer's context, so this doesn't run if the page is deleted before the
        // event loop turns.
        _startsWithWindows = _desktop.startsWithWindows();
        showStartState();
    });
}

QWidget* SettingsPage::onThisPc() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* startRow = new QHBoxLayout;
    startRow->setSpacing(14);
    // The icon and the switch have stretch 0 and the text has 1, so the text takes the spare width
    // and the switch stays at the right edge.
    startRow->addWidget(leadingIcon(Icon::monitor), 0, Qt::AlignTop);
    startRow->addWidget(
        makeDescribedTitle(QStringLiteral("Start with Windows"),
                           QStringLiteral("Opens in the tray when you sign in to Windows, so you are "
                                          "reminded before each class.")),
        1);
    _start = new Switch;
    _start->setAccessibleName(QStringLiteral("Start with Windows"));
    connect(_start, &Switch::toggled, this, &SettingsPage::toggleStart);
    startRow->addWidget(_start, 0, Qt::AlignVCenter);
    column->addLayout(startRow);
    // Nothing has been read yet, so this leaves the switch off and disabled until the timer in the
    // constructor has run. It has to follow the creation of _start, which it works on.
    showStartState();

    column->addWidget(new Divider);

    auto* testRow = new QHBoxLayout;
    testRow->setSpacing(14);
    testRow->addWidget(leadingIcon(Icon::bell), 0, Qt::AlignTop);
    testRow->addWidget(
        makeDescribedTitle(QStringLiteral("Test a notification"),
                           QStringLiteral("Check that Windows shows the app's notifications.")),
        1);
    _test = makeButton(QStringLiteral("Test"), ButtonKind::outlined);
    connect(_test, &QPushButton::clicked, this, [this] {
        _desktop.notify(QStringLiteral("Notifications work"),
                        QStringLiteral("You will see class reminders like this one."));
    });
    testRow->addWidget(_test, 0, Qt::AlignVCenter);
    column->addLayout(testRow);
    return new Panel(body, 20, QStringLiteral("On this PC"));
}

QWidget* SettingsPage::account() {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    column->addWidget(makeText(_session.name(), {TLV::text(16, QFont::ExtraBold), colors::ink}, {},
                               QStringLiteral("accountName")));
    // Both the signed-in person and the academy may be absent; the part that is missing becomes an
    // empty string. The texts are taken when the panel is built and are not updated later.
    const QString email = _session.me() ? textField(*_session.me(), "email").value_or(QString()) : QString();
    const QString academy = _session.academy() ? _session.academy()->name : QString();
    column->addWidget(makeText(email + QStringLiteral(" · ") + academy, {TLV::text(14), colors::muted}, {},
                               QStringLiteral("accountWhere")));
    column->addSpacing(10);

    auto* buttons = new QWidget;
    auto* flow = new FlowLayout(10, 10, buttons);
    _security = outlinedWithIcon(QStringLiteral("Password and two-step sign-in"), Icon::shieldCheck);
    connect(_security, &QPushButton::clicked, this, [this] {
        // Launcher and academy are looked up at the click, not when the page is built. If either
        // is absent the click does nothing. Origin and path are joined as they are, with no slash
        // added between them.
        UrlLauncher* urls = platformServices().urls;
        if (urls && _session.academy()) urls->open(QUrl(_session.academy()->origin + _securityPath));
    });
    _changeAcademy = outlinedWithIcon(QStringLiteral("Change academy"), Icon::building);
    connect(_changeAcademy, &QPushButton::clicked, this, [this] { _session.forgetAcademy(this, {}); });
    flow->addWidget(_security);
    flow->addWidget(_changeAcademy);
    column->addWidget(buttons);
    return new Panel(body, 20, QStringLiteral("Account"));
}

void SettingsPage::showStartState() {
    if (!_start) return;
    // setChecked() would otherwise emit toggled and lead back into toggleStart(), which would
    // write the setting to the system again. The blocker ends with this method, so the user's next
    // click is heard.
    const QSignalBlocker quiet(_start);
    // An empty value means "not known yet", which differs from a known "off": both show the switch
    // off, but only the known one can be clicked.
    _start->setEnabled(_startsWithWindows.has_value());
    _start->setChecked(_startsWithWindows.value_or(false));
}

void SettingsPage::toggleStart(bool on) {
    // The switch keeps its position when the system refuses the change.
    if (_desktop.setStartsWithWindows(on)) _startsWithWindows = on;
    // The click has already moved the switch by now. After a refusal the stored value is still the
    // old one, so this moves it back: from off, a refused "on" leaves false stored and the switch
    // returns to off.
    showStartState();
}

}  // namespace tlv
