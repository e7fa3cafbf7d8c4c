#pragma once
// The file-name window of the shell ("frmNewDoc" in its mode 1, through the box layer): a name
// and an extension asked for an object that is renamed or copied into its own folder.
//
// Arguments: Mode (1), Caption, Prompt, FilePath (the object named), FileName, FileExtension,
// PictureName (a picture key shown in place of the object's icon, "" for none).
// Answer: OKFlag, FileName, FileExtension.

#include <QString>

namespace FileNameInput {

inline const QString kWindow = QStringLiteral("frmNewDoc");

// The name offered when none is given: an existing file's name without its extension and its
// extension, an existing folder's name (the extension stays as passed). False when path is
// neither (name and ext untouched). Windows path.
bool propose(const QString &path, QString &name, QString &ext);

// What the window shows: the extension box (hidden for a picture and for a folder) and the
// picture: the key given, "CloseFold" for a folder, "" for the object's own icon.
struct View {
    bool extensionShown = true;
    QString pictureKey;
    int nameWidthTwips = 5235;
};
View viewOf(const QString &path, const QString &pictureName);

// Asks for a name and an extension: true on OK (name and ext take what was typed, an empty
// name included); false on Cancel or when no name could be offered (then no window opens);
// both keep their values then.
bool InputFileNameAndExt(const QString &prompt, const QString &caption, const QString &path, QString &name,
                         QString &ext, const QString &pictureName);

} // namespace FileNameInput
