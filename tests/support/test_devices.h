#pragma once

#include <gst/gst.h>

namespace tlv::test {

// The device provider the device monitor uses in tests: one per process, registered at first use
// (a new reference).
GstDeviceProvider* testProvider();

// A device of `classes` ("Audio/Source", "Audio/Sink", "Video/Source") that makes `factory` with
// `property` set to `value` (and `otherProperty` to `otherValue`), known by `serial`; plug it in with
// gst_device_provider_device_add.
GstDevice* testDevice(const char* name, const char* classes, const char* serial, const char* factory,
                      const char* property, const char* value, const char* otherProperty = nullptr,
                      const char* otherValue = nullptr);

// Makes `element` report an error, as a device that goes away does; takes the reference.
void unplug(GstElement* element);

}  // namespace tlv::test
