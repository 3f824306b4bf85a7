/*
 * Applies Windows' naming rules to plain strings, without touching the disk.
 */
#include "base/file_names.h"

#include <QRegularExpression>

namespace tlv {

bool isWindowsDeviceName(const QString& name) {
    // Windows counts the superscript digits one to three as port numbers too.
    static const QRegularExpression device(
        QStringLiteral(
            "^(con|prn|aux|nul|conin\\$|conout\\$|(com|lpt)[0-9\\x{B9}\\x{B2}\\x{B3}]) *(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // Trimming first makes "NUL. " match as "NUL". The pattern then allows spaces and an
    // extension, as in "com1 .pdf", but not "com10" or "console".
    return device.match(withoutTrailingDotsAndSpaces(name).trimmed()).hasMatch();
}

QString withoutTrailingDotsAndSpaces(QString name) {
    // Dots and spaces may be mixed; a name made only of them becomes empty.
    qsizetype end = name.size();
    while (end > 0 && (name[end - 1] == u'.' || name[end - 1] == u' ')) --end;
    name.truncate(end);
    return name;
}

QString withoutBidiControls(QString text) {
    static const QRegularExpression controls(QStringLiteral("[\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(controls);
}

}  // namespace tlv
