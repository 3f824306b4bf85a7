#pragma once

#include <QLibrary>
#include <QString>

namespace tlv {

// The function `entryPoint` exported by one of the app's modules (libraries loaded on first use),
// loading the module first. Nothing when either step fails; `failure` then says why, naming the
// module as `what` ("the media module").
QFunctionPointer moduleEntry(QLibrary& module, const char* entryPoint, const QString& what, QString& failure);

}  // namespace tlv
