#pragma once
// The name, comments and icon request of the window frmInputbox2, as the box layer carries it
// under the name "InputNameAndComments".
//
// Arguments: name, comments, caption, nameLabel, commentsLabel, picture (a picture key),
// iconFile, iconIndex, withApplication (1 shows the application button).
// Answer: result (1 OK, -1 Отмена, 0 closed otherwise), name, comments, iconFile, iconIndex,
// and application with withApplication 1 after OK. Отмена empties name and comments; a
// window closed otherwise gives back the caller's texts.

#include <QString>
#include <QVariantMap>

namespace Dialogs {

struct NameAndCommentsRequest {
    QString name;
    QString comments;
    QString caption;
    QString nameLabel;
    QString commentsLabel;
    QString picture;
    QString iconFile;
    int iconIndex = 0;
    bool withApplication = false;

    static NameAndCommentsRequest fromArguments(const QVariantMap &arguments);
};

// How the window was left and what it held then.
struct NameAndCommentsOutcome {
    bool ok = false;
    bool cancelled = false;
    QString name;
    QString comments;
    QString iconFile;
    int iconIndex = 0;
    QString application;
};

QVariantMap answerOf(const NameAndCommentsRequest &request, const NameAndCommentsOutcome &outcome);

// Where the application chooser starts: the Cache folder of the view window's folder when it
// has one, else the user's Programs folder.
QString applicationStartFolder(const QString &viewFolder, const QString &programsFolder);

} // namespace Dialogs
