#pragma once
// Letter templates: HTML pages kept in the folder tree "mTemplates" of the settings folder.
// A page template is the letter's HTML in the ANSI code page followed by CR LF; its local
// pictures are copied into the picture folder "<name>.files" beside it and referred to as
// "<name>.files\<picture>". A web archive (.mht) template is read through PerivoHtml::LoadMHT.
// All paths are Windows paths.

#include <QString>
#include <QStringList>

namespace LetterTemplates {

// "mTemplates" in the settings folder, created when missing.
QString Root();
// The file name proposed for a letter's subject: the subject without outer blanks, or
// "Noname", followed by ".htm".
QString ProposedName(const QString &subject);
// The picture folder of a template: its path without the extension, followed by ".files".
QString PictureFolder(const QString &templatePath);
// True when path lies inside folder, after "." and ".." and symbolic links are resolved.
bool IsInside(const QString &path, const QString &folder);

// The template chooser over Root(): Action 0 chooses an existing template, 1 the name to save
// under, with fileName (relative to the root) proposed. The chosen full path, "" when cancelled.
QString SelectFile(int Action, const QString &fileName = {});

// The values of the body's background attribute and of every img src, in document order
// (the background first when the body has one).
QStringList PictureReferences(const QString &html);

// Writes html as the template path. Every background or img src value that names an existing
// local file (with or without "file://") is copied into the picture folder (which the shell's
// copy asks about before it replaces a file) and its first occurrence is pointed at the copy;
// other references stay as they are. Returns the files copied, in document order. A name the
// file system refuses, a missing folder or a failed write raises Vb::VbError; the letter's own
// HTML is never changed.
QStringList Save(const QString &path, const QString &html);

// The composer's "Сохранить как шаблон": the chooser in save mode with the name proposed for
// the subject, then Save. A name the file system refuses, a missing folder or a failed write is
// reported in an error box. Returns the template written, "" when cancelled or failed.
QString SaveLetterAsTemplate(const QString &subject, const QString &html);

// A template made ready for a new letter.
struct Applied {
    QString html;
    // The local pictures the template brings along: existing files inside its picture folder
    // (for a web archive, inside the scratch folder it was unpacked into) that the page refers
    // to. A reference to any other local file is never listed.
    QStringList pictures;
};
// Reads a template: a web archive through LoadMHT; any other file as ANSI text with its
// picture folder's name (also as numeric character references) replaced by "file://" and the
// folder's full path. Raises Vb::VbError when the file cannot be read.
Applied Apply(const QString &path);

} // namespace LetterTemplates
