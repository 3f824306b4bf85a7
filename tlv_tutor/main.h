#pragma once

#include <QStringList>
#include <QWidget>

class QApplication;

namespace tlv {
class Desktop;
class Session;
class Updater;
}  // namespace tlv

namespace tlv::tutor {

inline const QString kWindowTitle = QStringLiteral("Tilavo Teacher");
inline const QString kGateTitle = QStringLiteral("Tilavo Teacher for Windows");
inline const QString kGateTagline = QStringLiteral(
    "Your classes, your students and the Mushaf in one place. Keep the app open in the tray: it tells you "
    "when a "
    "class is due.");

// The teacher app's window: the sign-in gate at its root, the signed-in content behind it.
class TeacherApp : public QWidget {
    Q_OBJECT

public:
    TeacherApp(Session& session, Updater& updater, Desktop& desktop, QWidget* parent = nullptr);
};

// The module's entry point, called by the host once the platform services are registered.
int appMain(QApplication& app, const QStringList& arguments);

}  // namespace tlv::tutor
