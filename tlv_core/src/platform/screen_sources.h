#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

namespace tlv {

enum class CaptureKind { screens, windows };

// A screen or window that can be shared.
struct CaptureSource {
    QString id;
    QString name;
    QByteArray thumbnail;  // an encoded picture (PNG); empty when there is none
};

// Lists what can be shared: the platform's screens or windows, each with a thumbnail.
class ScreenSources {
public:
    static constexpr QSize kThumbnail{320, 180};

    virtual ~ScreenSources() = default;
    // `done` runs on the UI thread, and not at all once `receiver` is gone.
    virtual void list(CaptureKind kind, QSize thumbnail, const QObject* receiver,
                      std::function<void(std::vector<CaptureSource>)> done) = 0;
};

// A thumbnail as the sources carry it: the picture encoded as PNG (empty for a null picture).
QByteArray pngThumbnail(const QImage& picture);

// For a platform whose screens cannot be listed yet: nothing to share.
class NoScreenSources : public ScreenSources {
public:
    void list(CaptureKind, QSize, const QObject* receiver,
              std::function<void(std::vector<CaptureSource>)> done) override;
};

}  // namespace tlv
