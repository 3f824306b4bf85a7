#include "style/fonts.h"

#include <QFontDatabase>
#include <QLoggingCategory>
#include <QResource>

Q_LOGGING_CATEGORY(lcFonts, "tlv.fonts")

namespace tlv {
namespace {

// Registers one bundled face; returns its families (none when it could not be loaded).
QStringList addBundledFont(const QString& path) {
    const QResource resource(path);
    // Faces are stored uncompressed, so the toolkit reads them where the library keeps them instead
    // of from a copy: nothing is read into memory but the parts of a face in use.
    const QByteArray data = resource.compressionAlgorithm() == QResource::NoCompression
                                ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                          qsizetype(resource.size()))
                                : resource.uncompressedData();
    const int id = resource.isValid() ? QFontDatabase::addApplicationFontFromData(data) : -1;
    if (id < 0) {
        qCWarning(lcFonts) << "could not load" << path;
        return {};
    }
    return QFontDatabase::applicationFontFamilies(id);
}

}  // namespace

QStringList loadAppFonts() {
    static const QStringList families = [] {
        QStringList loaded;
        const char* files[] = {
            ":/fonts/Manrope_400Regular.ttf",   ":/fonts/Manrope_500Medium.ttf",
            ":/fonts/Manrope_600SemiBold.ttf",  ":/fonts/Manrope_700Bold.ttf",
            ":/fonts/Manrope_800ExtraBold.ttf", ":/fonts/Fraunces_600SemiBold.ttf",
            ":/fonts/Fraunces_700Bold.ttf",     ":/icons/lucide.ttf",
        };
        for (const char* file : files)
            for (const QString& family : addBundledFont(QString::fromLatin1(file)))
                if (!loaded.contains(family)) loaded << family;
        return loaded;
    }();
    return families;
}

bool loadQuranFont() {
    static const bool loaded = !addBundledFont(QStringLiteral(":/fonts/AmiriQuran.ttf")).isEmpty();
    return loaded;
}

}  // namespace tlv
