/*
 * Turns an engine error number into an exception that carries the matching message. raise is the
 * throwing end: it gets its text from errorDescription, which looks the number up in one switch
 * and fills in the name where the message has a place for it. Numbers without a case here fall
 * through to the Vb table. Nothing is stored between calls, so both functions depend on their
 * arguments alone.
 */
#include "Platform/Jet/DaoErrors.h"

#include "Platform/Core/VbError.h"

namespace Dao {

// Only the texts with a %1 use the name; for the others it is dropped. An empty name still gives a
// full sentence with empty quotes, such as "Could not find file ''."
QString errorDescription(int number, const QString &name)
{
    switch (number) {
    case errInvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case errInvalidArgument: return QStringLiteral("Invalid argument.");
    case errUpdateWithoutEdit: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case errNoCurrentRecord: return QStringLiteral("No current record.");
    // Adjacent literals join into one string, so each piece but the last needs its trailing space.
    case errDuplicateKey:
        return QStringLiteral("The changes you requested to the table were not successful because "
                              "they would create duplicate values in the index, primary key, or "
                              "relationship.");
    case errFileNotFound: return QStringLiteral("Could not find file '%1'.").arg(name);
    case errReadOnly: return QStringLiteral("Cannot update. Database or object is read-only.");
    case errNotValidPath: return QStringLiteral("'%1' is not a valid path.").arg(name);
    // Here the name is not quoted: it is the whole second sentence, so the caller passes finished
    // text rather than an identifier.
    case errTooFewParameters: return QStringLiteral("Too few parameters. %1").arg(name);
    case errSyntax: return QStringLiteral("Syntax error in query expression '%1'.").arg(name);
    case errInputTableNotFound:
        return QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(name);
    case errObjectInvalid: return QStringLiteral("Object invalid or no longer set.");
    case errCannotOpen: return QStringLiteral("The database engine cannot open the file '%1'.").arg(name);
    case errFieldCannotBeUpdated: return QStringLiteral("Field cannot be updated.");
    case errRecordDeleted: return QStringLiteral("Record is deleted.");
    case errFieldExists: return QStringLiteral("Field '%1' already exists in table.").arg(name);
    case errDatabaseExists: return QStringLiteral("Database already exists.");
    case errInvalidOperation: return QStringLiteral("Invalid operation.");
    case errRecordLocked: return QStringLiteral("Couldn't update; currently locked.");
    case errTableLocked:
        return QStringLiteral("Couldn't lock table '%1'; currently in use by another user.").arg(name);
    // The text has no place for a name, so a failed TableDefs lookup does not say which table was
    // asked for.
    case errItemNotFound: return QStringLiteral("Item not found in this collection.");
    case errPrimaryKeyExists: return QStringLiteral("Primary key already exists.");
    case errRequired: return QStringLiteral("The field '%1' cannot contain a Null value.").arg(name);
    case errZeroLength: return QStringLiteral("Field '%1' cannot be a zero-length string.").arg(name);
    case errNotADatabase: return QStringLiteral("Unrecognized database format '%1'.").arg(name);
    // holdAlone in Database.cpp raises this in place of a table or record lock error when it
    // cannot get the file to itself.
    case errExclusive:
        return QStringLiteral("You attempted to open a database that is already opened "
                              "exclusively by another user, or you need permission to view its data.");
    case errObjectExists: return QStringLiteral("Cannot append. An object with that name already exists in the collection.");
    case errDiskFull: return QStringLiteral("Not enough space on disk.");
    case errInvalidBookmark: return QStringLiteral("Not a valid bookmark.");
    case errFieldTooSmall:
        return QStringLiteral("The field is too small to accept the amount of data you attempted to add.");
    case errNoFields: return QStringLiteral("No field defined--cannot append TableDef or Index.");
    case errTypeMismatch: return QStringLiteral("Data type mismatch in criteria expression.");
    case errConversion: return QStringLiteral("Data type conversion error.");
    case errUndefinedFunction: return QStringLiteral("Undefined function '%1' in expression.").arg(name);
    // The parameter is a plain int, so numbers outside ErrNumber arrive here too, and the name is
    // not passed on.
    default: return Vb::errorDescription(number);
    }
}

void raise(int number, const QString &name)
{
    // The source is the same fixed text for every number, whichever object failed; handlers tell
    // errors apart by number, as holdAlone does with e.number().
    throw Vb::VbError(number, errorDescription(number, name), QStringLiteral("DAO.Database"));
}

} // namespace Dao
