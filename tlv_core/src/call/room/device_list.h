#pragma once

#include "call/room/media_devices.h"

#include <optional>
#include <vector>

#include <QObject>
#include <QString>

typedef struct _GstDeviceMonitor GstDeviceMonitor;

namespace tlv::call {

// A device the system offers for the class, as GStreamer's device monitor sees it.
struct MediaDevice {
    enum class Kind { microphone, camera, speaker };
    Kind kind = Kind::microphone;
    QString id;       // the same across restarts and replugging: what preferences keep
    QString name;     // for people
    QString element;  // the GStreamer description that captures from it or plays to it
};

// The device kept in preferences by `savedId` when it is present; none (the system's default) when
// nothing was chosen or it is gone.
std::optional<MediaDevice> chosenDevice(const std::vector<MediaDevice>& present, MediaDevice::Kind kind,
                                        const QString& savedId);

// `devices` capturing from and playing to the chosen devices that are `present`; the others, and
// what replaces a device that fails during the class, stay as they were.
MediaDevices withChosenDevices(MediaDevices devices, const std::vector<MediaDevice>& present);

// The microphones, cameras and speakers present now, kept up to date as they come and go. Reports
// arrive on the UI thread.
class DeviceList : public QObject {
    Q_OBJECT

public:
    explicit DeviceList(QObject* parent = nullptr);
    ~DeviceList() override;

    // False when GStreamer offers no monitoring.
    bool start();
    const std::vector<MediaDevice>& devices() const { return _devices; }

signals:
    void changed();

private:
    void refresh();

    GstDeviceMonitor* _monitor = nullptr;
    std::vector<MediaDevice> _devices;
};

}  // namespace tlv::call
