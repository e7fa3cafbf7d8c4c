/*
 * Translates between the argument map of the name and comments window and its typed request and
 * outcome, and picks the folder where the application chooser starts.
 */
#include "Tovrel/dialogs/NameAndComments.h"

#include "Platform/Files/Fso.h"
#include "Quenta/cQuenta.h"

namespace Dialogs {

// A missing key gives an empty text, 0 or false, so callers pass only what they need. Only the
// value 1 turns withApplication on.
NameAndCommentsRequest NameAndCommentsRequest::fromArguments(const QVariantMap &a)
{
    NameAndCommentsRequest r;
    r.name = a.value(QStringLiteral("name")).toString();
    r.comments = a.value(QStringLiteral("comments")).toString();
    r.caption = a.value(QStringLiteral("caption")).toString();
    r.nameLabel = a.value(QStringLiteral("nameLabel")).toString();
    r.commentsLabel = a.value(QStringLiteral("commentsLabel")).toString();
    r.picture = a.value(QStringLiteral("picture")).toString();
    r.iconFile = a.value(QStringLiteral("iconFile")).toString();
    r.iconIndex = a.value(QStringLiteral("iconIndex")).toInt();
    r.withApplication = a.value(QStringLiteral("withApplication")).toInt() == 1;
    return r;
}

QVariantMap answerOf(const NameAndCommentsRequest &request, const NameAndCommentsOutcome &outcome)
{
    // Begins with the answer for a window closed otherwise, the caller's own values with result 0;
    // the branches below overwrite what differs. When ok and cancelled are both set, ok wins.
    QVariantMap a{{QStringLiteral("name"), request.name},
                  {QStringLiteral("comments"), request.comments},
                  {QStringLiteral("iconFile"), request.iconFile},
                  {QStringLiteral("iconIndex"), request.iconIndex},
                  {QStringLiteral("result"), 0}};
    if (outcome.ok) {
        a[QStringLiteral("result")] = 1;
        a[QStringLiteral("name")] = outcome.name;
        a[QStringLiteral("comments")] = outcome.comments;
        a[QStringLiteral("iconFile")] = outcome.iconFile;
        a[QStringLiteral("iconIndex")] = outcome.iconIndex;
        if (request.withApplication)
            a[QStringLiteral("application")] = outcome.application;
    } else if (outcome.cancelled) {
        // Only the texts are emptied; the icon stays the caller's.
        a[QStringLiteral("result")] = -1;
        a[QStringLiteral("name")] = QString();
        a[QStringLiteral("comments")] = QString();
    }
    return a;
}

QString applicationStartFolder(const QString &viewFolder, const QString &programsFolder)
{
    // With no view folder there is no place to look for "Cache", so the test is skipped. The
    // programs folder is returned without checking that it exists.
    if (!viewFolder.isEmpty()) {
        const QString cache = cQuenta::instance().PathAndSlash(viewFolder) + QStringLiteral("Cache");
        if (Fso::FolderExists(cache))
            return cache;
    }
    return programsFolder;
}

} // namespace Dialogs
