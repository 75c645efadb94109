/*
 * Turns a caught exception into one debug log entry: its readable type name, then its message if
 * it has one.
 */
#include "platform/Guard.h"

#include "platform/DebugLog.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

void LogFailure(const char* unit, int line, const std::exception* failure) {
    QString what = QStringLiteral("unknown failure");
    if (failure) {
        int status = 0;
        // The demangled name is malloc memory, hence free; when demangling fails, the raw type
        // name is logged.
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(*failure).name(), nullptr, nullptr, &status), std::free);
        what = QString::fromUtf8(status == 0 && name ? name.get() : typeid(*failure).name());
        const QString message = QString::fromUtf8(failure->what());
        if (!message.isEmpty())
            what += QStringLiteral(": ") + message;
    }
    WriteDebugLog(QString::fromUtf8(unit), line, what);
}
