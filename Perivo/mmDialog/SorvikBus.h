#pragma once
// Where the letter manager serves its public class on the session bus.

#include <QString>

namespace SorvikBus {

inline QString service() { return QStringLiteral("org.tovrel.Sorvik"); }
inline QString path() { return QStringLiteral("/mmDialog"); }
inline QString interfaceName() { return QStringLiteral("org.tovrel.Sorvik.mmDialog"); }

} // namespace SorvikBus
