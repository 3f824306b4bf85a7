#pragma once

#include "call/room/media_devices.h"

#include <vector>

#include <QObject>
#include <QString>

typedef struct _GstDeviceMonitor GstDeviceMonitor;

namespace tlv::call {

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
