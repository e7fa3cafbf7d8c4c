#pragma once
// What every fuzz target shares: a quiet box layer (the first button, nothing typed), an offscreen
// Qt core application, and a private scratch folder for parsers that read files.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

// Sets up the process once (boxes, application, HOME and XDG folders under a scratch folder, in
// /dev/shm where it is writable).
void init();
// The input as a byte array (a deep copy, so a parser reading past it is caught).
QByteArray bytes(const uint8_t *data, size_t size);
// Writes the input to <scratch>/<name> and returns the native path.
QString writeScratch(const QString &name, const QByteArray &bytes);
// The native scratch folder, emptied of what the last input left.
QString scratchFolder();

} // namespace FuzzSupport
