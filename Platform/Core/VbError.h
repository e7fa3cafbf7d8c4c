#pragma once
// The one error type of the system: a VB error number with its description and source.

#include <QString>
#include <stdexcept>

namespace Vb {

// Error numbers the system raises and tests.
enum ErrNumber : int {
    errInvalidProcedureCall = 5,
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscriptOutOfRange = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileNameOrNumber = 52,
    errFileNotFound = 53,
    errBadFileMode = 54,
    errFileAlreadyOpen = 55,
    errDeviceIO = 57,
    errFileAlreadyExists = 58,
    errDiskFull = 61,
    errInputPastEnd = 62,
    errPermissionDenied = 70,
    errDiskNotReady = 71,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errObjectNotSet = 91,
    errInvalidUseOfNull = 94,
    errObjectUnloaded = 364,
    errObjectDoesntSupport = 438,
    errInvalidPropertyValue = 380,
    errElementNotFound = 35601,
    errKeyNotUnique = 35602,
};

// VB's own description of an error number ("Application-defined or object-defined error" otherwise).
QString errorDescription(int number);

class VbError : public std::runtime_error {
public:
    explicit VbError(int number, QString description = {}, QString source = {});

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const QString &source() const { return m_source; }

private:
    int m_number;
    QString m_description;
    QString m_source;
};

// Throws VbError(number) with VB's description unless one is given.
[[noreturn]] void raise(int number, const QString &description = {}, const QString &source = {});

} // namespace Vb
