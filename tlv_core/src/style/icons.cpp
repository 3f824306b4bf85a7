/*
 * Draws the app's icons as characters of a bundled icon font. An icon's name from lucideName is
 * looked up in a bundled JSON table, the code point found there becomes a string in iconGlyph, and
 * iconImage paints that string into a picture using iconFont. An icon without a code point gives
 * an empty string and a blank picture rather than an error. The app's own mark does not take this
 * path: appIcon builds it from picture files.
 */
#include "style/icons.h"

#include "style/fonts.h"

#include <array>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>

#include <nlohmann/json.hpp>

namespace tlv {
namespace {

// This works because the enum counts up from 0 without gaps. An icon added after kLastIcon would
// fall outside the table, and iconGlyph would return nothing for it.
constexpr int kIconCount = int(kLastIcon) + 1;
using CodePoints = std::array<char32_t, kIconCount>;  // 0: not in the table

// Each icon's code point, read once from the icon package's name table (cut to the app's icons by
// tools/assets/subset_icons, so reading it whole costs next to nothing).
const CodePoints& codePoints() {
    // The table is built on the first call and kept until the program ends, and so is a failure:
    // if the file cannot be opened or parsed, the entries stay 0 and no later call tries again.
    static const CodePoints table = [] {
        CodePoints points{};
        QFile file(QStringLiteral(":/icons/codepoints.json"));
        if (!file.open(QIODevice::ReadOnly)) return points;
        // The last argument turns exceptions off: broken JSON gives a discarded value instead,
        // which the object check below rejects.
        const auto json = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
        if (!json.is_object()) return points;
        for (int i = 0; i < kIconCount; ++i) {
            const auto it = json.find(lucideName(Icon(i)));
            // The type is checked before the number is read, so text, negative numbers and
            // fractions are passed over and leave the entry at 0. 0x10FFFF is the last code point
            // Unicode has.
            if (it != json.end() && it->is_number_unsigned() && it->get<unsigned>() <= 0x10FFFF)
                points[size_t(i)] = char32_t(it->get<unsigned>());
        }
        return points;
    }();
    return table;
}

}  // namespace

// These strings are the keys looked up in the name table, so they must match it letter for letter.
// They can't be derived from the enum's names: close is "x", trash is "trash-2" and building is
// "building-2".
const char* lucideName(Icon icon) {
    switch (icon) {
        case Icon::alertCircle:
            return "circle-alert";
        case Icon::arrowLeft:
            return "arrow-left";
        case Icon::building:
            return "building-2";
        case Icon::check:
            return "check";
        case Icon::chevronDown:
            return "chevron-down";
        case Icon::close:
            return "x";
        case Icon::eye:
            return "eye";
        case Icon::eyeOff:
            return "eye-off";
        case Icon::info:
            return "info";
        case Icon::inbox:
            return "inbox";
        case Icon::keyRound:
            return "key-round";
        case Icon::lock:
            return "lock";
        case Icon::logOut:
            return "log-out";
        case Icon::mail:
            return "mail";
        case Icon::monitor:
            return "monitor";
        case Icon::moon:
            return "moon";
        case Icon::users:
            return "users";
        case Icon::calendar:
            return "calendar";
        case Icon::wallet:
            return "wallet";
        case Icon::sparkles:
            return "sparkles";
        case Icon::shieldCheck:
            return "shield-check";
        case Icon::download:
            return "download";
        case Icon::calendarCheck:
            return "calendar-check";
        case Icon::calendarRange:
            return "calendar-range";
        case Icon::fileText:
            return "file-text";
        case Icon::phone:
            return "phone";
        case Icon::messageSquare:
            return "message-square";
        case Icon::send:
            return "send";
        case Icon::flag:
            return "flag";
        case Icon::scrollText:
            return "scroll-text";
        case Icon::bookMarked:
            return "book-marked";
        case Icon::settings:
            return "settings";
        case Icon::bell:
            return "bell";
        case Icon::externalLink:
            return "external-link";
        case Icon::search:
            return "search";
        case Icon::triangleAlert:
            return "triangle-alert";
        case Icon::receipt:
            return "receipt";
        case Icon::clock:
            return "clock";
        case Icon::plus:
            return "plus";
        case Icon::squarePen:
            return "square-pen";
        case Icon::bookOpen:
            return "book-open";
        case Icon::refreshCw:
            return "refresh-cw";
        case Icon::play:
            return "play";
        case Icon::phoneCall:
            return "phone-call";
        case Icon::graduationCap:
            return "graduation-cap";
        case Icon::hourglass:
            return "hourglass";
        case Icon::video:
            return "video";
        case Icon::shield:
            return "shield";
        case Icon::circleCheck:
            return "circle-check";
        case Icon::coffee:
            return "coffee";
        case Icon::chevronLeft:
            return "chevron-left";
        case Icon::chevronRight:
            return "chevron-right";
        case Icon::mic:
            return "mic";
        case Icon::micOff:
            return "mic-off";
        case Icon::videoOff:
            return "video-off";
        case Icon::monitorUp:
            return "monitor-up";
        case Icon::arrowLeftRight:
            return "arrow-left-right";
        case Icon::wifiOff:
            return "wifi-off";
        case Icon::trash:
            return "trash-2";
        case Icon::phoneOff:
            return "phone-off";
        case Icon::checkCheck:
            return "check-check";
        case Icon::paperclip:
            return "paperclip";
        case Icon::appWindow:
            return "app-window";
    }
    // Reached only by a value outside the enum, as each icon has its own case.
    return "circle";
}

QString iconGlyph(Icon icon) {
    const int index = int(icon);
    // An Icon can be made from any integer by a cast, so the range is checked before it is used as
    // an index.
    if (index < 0 || index >= kIconCount) return {};
    const char32_t point = codePoints()[size_t(index)];
    // A code point above 0xFFFF takes two QChars, which fromUcs4 takes care of. The 0 of a missing
    // entry becomes an empty string instead of a null character.
    return point ? QString::fromUcs4(&point, 1) : QString();
}

QFont iconFont(int pixelSize) {
    // The family "lucide" is known to Qt only once the bundled fonts are registered. Repeated
    // calls cost little, since loadAppFonts does its work once.
    loadAppFonts();
    QFont font(QStringLiteral("lucide"));
    font.setPixelSize(pixelSize);
    // Without this, Qt would look in other fonts for a character that this one lacks and could
    // show an unrelated sign.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

}  // namespace tlv

namespace tlv {

QIcon iconImage(Icon icon, int pixelSize, const QColor& color) {
    // Without an application object there is no screen to ask, so the picture is made at a scale
    // of 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is allocated in device pixels and then told its ratio, so painting below goes on
    // in logical units. A size of 20 at a ratio of 1.5 gives 30 by 30 pixels, while the text is
    // still centred in a square of 20.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so it has to be cleared before the glyph is painted
    // over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(iconFont(pixelSize));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, iconGlyph(icon));
    return QIcon(pixmap);
}

// Each entry of kAppIconSizes stands for a file, such as icon-16.png for 16, so a size added there
// needs its picture among the resources. The size passed along tells QIcon what each file holds,
// so that it can choose one without reading them all.
QIcon appIcon() {
    QIcon icon;
    for (const int size : kAppIconSizes)
        icon.addFile(QStringLiteral(":/app_icon/icon-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace tlv
