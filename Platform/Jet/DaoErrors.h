#pragma once
// Error numbers of the database engine, raised as Vb::VbError with the engine's description.

#include <QString>

namespace Dao {

enum ErrNumber : int {
    errInvalidUseOfNull = 94,       // a Null read as a text or number
    errInvalidArgument = 3001,
    errUpdateWithoutEdit = 3020,    // Update or CancelUpdate without AddNew or Edit
    errNoCurrentRecord = 3021,
    errDuplicateKey = 3022,
    errFileNotFound = 3024,
    errReadOnly = 3027,             // cannot update: database or object is read-only
    errNotValidPath = 3044,
    errTooFewParameters = 3061,
    errSyntax = 3075,
    errInputTableNotFound = 3078,
    errObjectInvalid = 3420,        // object invalid or no longer set
    errCannotOpen = 3051,
    errFieldCannotBeUpdated = 3164,
    errRecordDeleted = 3167,
    errFieldExists = 3191,
    errDatabaseExists = 3204,
    errInvalidOperation = 3219,
    errRecordLocked = 3260,         // couldn't update; currently locked
    errTableLocked = 3262,
    errItemNotFound = 3265,
    errPrimaryKeyExists = 3283,
    errRequired = 3314,
    errZeroLength = 3315,
    errNotADatabase = 3343,         // unrecognized database format
    errExclusive = 3356,            // opened exclusively by another user
    errObjectExists = 3367,
    errDiskFull = 3026,
    errInvalidBookmark = 3159,
    errFieldTooSmall = 3163,
    errNoFields = 3264,
    errTypeMismatch = 3464,         // data type mismatch in criteria expression
    errConversion = 3421,           // data type conversion error
    errUndefinedFunction = 3085,
};

// The engine's description of an error number.
QString errorDescription(int number, const QString &name = {});
// Raises the error with its description (name fills the "'x'" of the text).
[[noreturn]] void raise(int number, const QString &name = {});

} // namespace Dao
