#pragma once

#include <optional>

#include <QList>
#include <QWidget>

class QPushButton;

namespace tlv {

class Desktop;
class Session;
class Switch;

// "Settings": starting with Windows, a test notification, and the account (password page, academy).
// `extra` panels come first; `onThisPcToo` panels follow "On this PC" (the app's own settings of
// this computer, such as the class's devices).
class SettingsPage : public QWidget {
    Q_OBJECT

public:
    SettingsPage(Session& session, Desktop& desktop, QString securityPath, QList<QWidget*> extra = {},
                 QList<QWidget*> onThisPcToo = {}, QWidget* parent = nullptr);

    Switch* startSwitch() const { return _start; }
    QPushButton* testButton() const { return _test; }
    QPushButton* securityButton() const { return _security; }
    QPushButton* changeAcademyButton() const { return _changeAcademy; }
    const std::optional<bool>& startsWithWindows() const { return _startsWithWindows; }

private:
    QWidget* onThisPc();
    QWidget* account();
    void showStartState();
    void toggleStart(bool on);

    Session& _session;
    Desktop& _desktop;
    QString _securityPath;
    std::optional<bool> _startsWithWindows;
    Switch* _start = nullptr;
    QPushButton* _test = nullptr;
    QPushButton* _security = nullptr;
    QPushButton* _changeAcademy = nullptr;
};

}  // namespace tlv
