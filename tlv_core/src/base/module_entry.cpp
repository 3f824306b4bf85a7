/*
 * Loads a library and looks up one function in it, turning a failure of either step into a
 * sentence for the caller.
 */
#include "base/module_entry.h"

namespace tlv {

QFunctionPointer moduleEntry(QLibrary& module, const char* entryPoint, const QString& what,
                             QString& failure) {
    if (!module.load()) {
        failure = QStringLiteral("%1 could not be loaded: %2").arg(what, module.errorString());
        return nullptr;
    }
    const QFunctionPointer entry = module.resolve(entryPoint);
    // On success `failure` keeps whatever it held before.
    if (!entry) failure = QStringLiteral("%1 has no %2").arg(what, QLatin1String(entryPoint));
    return entry;
}

}  // namespace tlv
