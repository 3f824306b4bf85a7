#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace tlv {

// The outline icons the app uses, each named after its Lucide glyph in icons.cpp.
enum class Icon {
    alertCircle,
    arrowLeft,
    building,
    check,
    chevronDown,
    close,
    eye,
    eyeOff,
    info,
    inbox,
    keyRound,
    lock,
    logOut,
    mail,
    monitor,
    moon,
    users,
    calendar,
    wallet,
    sparkles,
    shieldCheck,
    download,
    calendarCheck,
    calendarRange,
    fileText,
    phone,
    messageSquare,
    send,
    flag,
    scrollText,
    bookMarked,
    settings,
    bell,
    externalLink,
    search,
    triangleAlert,
    receipt,
    clock,
    plus,
    squarePen,
    bookOpen,
    refreshCw,
    play,
    phoneCall,
    graduationCap,
    hourglass,
    video,
    shield,
    circleCheck,
    coffee,
    chevronLeft,
    chevronRight,
    mic,
    micOff,
    videoOff,
    monitorUp,
    arrowLeftRight,
    wifiOff,
    trash,
    phoneOff,
    checkCheck,
    paperclip,
    appWindow,
};
// The last of the icons above; keep it the last one when adding icons.
inline constexpr Icon kLastIcon = Icon::appWindow;

// The Lucide name of an icon ("moon", "eye-off", ...).
const char* lucideName(Icon icon);
// The character that draws the icon in the icon font; empty when the font lacks it.
QString iconGlyph(Icon icon);
// The icon font at `pixelSize`.
QFont iconFont(int pixelSize);
// The icon drawn in `color` as an image, for buttons and menus that take a QIcon.
QIcon iconImage(Icon icon, int pixelSize, const QColor& color);

// The app's own mark (the tray and window icon) at each size a tray or a window asks for; each
// picture is read the first time it is drawn.
QIcon appIcon();
inline constexpr int kAppIconSizes[] = {16, 20, 22, 24, 32, 40, 48, 64, 128, 256};

}  // namespace tlv
