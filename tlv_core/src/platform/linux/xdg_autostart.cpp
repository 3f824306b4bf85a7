/*
 * Turns start at login on and off by writing or deleting a desktop entry in the autostart folder,
 * and tells whether it is on by reading that entry back. The constructor settles the configuration
 * folder, and entryPath() builds the entry's path from it. setEnabled() writes the line that
 * execLine() builds and isEnabled() looks for the same line, so both must keep getting it from
 * there.
 */
#include "platform/linux/xdg_autostart.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace tlv {
namespace {

// Quotes an argument for an Exec line: inside double quotes, backslash-escape ", `, $ and \.
QString quotedArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    if (std::none_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); }))
        return argument;
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        // For example, /opt/a $b/app has a space and a dollar sign, so it becomes "/opt/a \$b/app"
        // with the quotes included.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
        out += c;
    }
    return out + u'"';
}

// The file name of the entry: the app name without characters that don't belong in one.
QString fileNameFor(const QString& appName) {
    QString name;
    // "My App" gives "My-App.desktop"; names that differ only in punctuation share one file.
    for (const QChar c : appName) name += c.isLetterOrNumber() ? c : QChar(u'-');
    return name + QStringLiteral(".desktop");
}

}  // namespace

XdgAutostart::XdgAutostart(QString appName, QString executable, QString configHome)
    : _appName(std::move(appName)), _executable(std::move(executable)), _configHome(std::move(configHome)) {
    if (_configHome.isEmpty())
        _configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

QString XdgAutostart::entryPath() const {
    return QDir(_configHome).filePath(QStringLiteral("autostart/") + fileNameFor(_appName));
}

QString XdgAutostart::execLine() const {
    // Field codes start with "%", which must be doubled in a literal argument.
    QString exec = quotedArgument(_executable);
    // Done after quoting, which neither adds nor escapes a percent sign.
    exec.replace(u'%', QStringLiteral("%%"));
    return exec + QStringLiteral(" --background");
}

bool XdgAutostart::isEnabled() {
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    bool ours = false;
    bool hidden = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // The whole line must match, so an entry left by a copy at another path counts as not
        // enabled.
        if (line == QStringLiteral("Exec=") + execLine()) ours = true;
        if (line.compare(QStringLiteral("Hidden=true"), Qt::CaseInsensitive) == 0) hidden = true;
    }
    return ours && !hidden;
}

bool XdgAutostart::setEnabled(bool on) {
    const QString path = entryPath();
    // An entry that is already absent counts as removed.
    if (!on) return !QFile::exists(path) || QFile::remove(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // QSaveFile writes to a temporary file and replaces the entry on commit(), which also reports
    // an earlier failed write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    // Both values go into one arg() call, so a "%1" or "%2" inside the name is not itself
    // substituted.
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\nType=Application\nName=%1\nExec=%2\nTerminal=false\n"
                              "X-GNOME-Autostart-enabled=true\n")
                              .arg(_appName, execLine());
    file.write(entry.toUtf8());
    return file.commit();
}

}  // namespace tlv
