#include "Platform/Core/VbError.h"

#include <QHash>

namespace Vb {

QString errorDescription(int number)
{
    static const QHash<int, const char *> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {94, "Invalid use of Null"},
        {364, "Object was unloaded"},
        {380, "Invalid property value"},
        {438, "Object doesn't support this property or method"},
        {35601, "Element not found"},
        {35602, "Key is not unique in collection"},
    };
    const auto it = texts.constFind(number);
    return it != texts.cend() ? QString::fromLatin1(it.value())
                              : QStringLiteral("Application-defined or object-defined error");
}

VbError::VbError(int number, QString description, QString source)
    : std::runtime_error(QString(QStringLiteral("%1: %2"))
                             .arg(number)
                             .arg(description.isEmpty() ? errorDescription(number) : description)
                             .toStdString())
    , m_number(number)
    , m_description(description.isEmpty() ? errorDescription(number) : std::move(description))
    , m_source(std::move(source))
{
}

void raise(int number, const QString &description, const QString &source)
{
    throw VbError(number, description, source);
}

} // namespace Vb
