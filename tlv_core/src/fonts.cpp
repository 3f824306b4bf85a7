/*
 * Adds the bundled font files from the application's resources to Qt's font database and collects
 * the family names they provide.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFonts, "tlv.fonts")

namespace tlv {

QStringList loadAppFonts() {
    // The lambda runs only on the first call, when this static is initialised. The font database
    // needs a QGuiApplication, so one must exist by then.
    static const QStringList families = [] {
        QStringList loaded;
        const char* files[] = {
            ":/fonts/Manrope_400Regular.ttf",
            ":/fonts/Manrope_500Medium.ttf",
            ":/fonts/Manrope_600SemiBold.ttf",
            ":/fonts/Manrope_700Bold.ttf",
            ":/fonts/Manrope_800ExtraBold.ttf",
            ":/fonts/Fraunces_600SemiBold.ttf",
            ":/fonts/Fraunces_700Bold.ttf",
            ":/fonts/AmiriQuran.ttf",
            ":/icons/lucide.ttf",
        };
        for (const char* file : files) {
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            if (id < 0) {
                qCWarning(lcFonts) << "could not load" << file;
                continue;
            }
            // Several weights can share one family name, so repeats are dropped.
            for (const QString& family : QFontDatabase::applicationFontFamilies(id))
                if (!loaded.contains(family)) loaded << family;
        }
        return loaded;
    }();
    return families;
}

}  // namespace tlv
