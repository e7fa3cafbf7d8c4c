/*
 * Judges in-place renames of panel rows from their kind and column texts, without touching the
 * disk or keeping any state. One group of tests decides whether a row can be edited and whether a
 * typed label is acceptable. The other group rebuilds the full name: diskName adds back exactly
 * what shownExtension says the label leaves out, so the two have to agree for each kind.
 */
#include "Tovrel/panels/PanelRename.h"

#include "Tovrel/panels/PanelState.h"

#include <QStringList>

namespace PanelRename {

namespace {

bool isFolder(const QString &kind)
{
    return kind == QLatin1String("CloseFold") || kind == QLatin1String("CloseFoldHidden");
}

QString joined(const QString &name, const QString &ext)
{
    return ext.isEmpty() ? name : name + QLatin1Char('.') + ext;
}

} // namespace

bool editable(const QString &kind, const QString &text)
{
    if (text == QLatin1String(".") || text == QLatin1String("..") || text == QLatin1String(". .."))
        return false;
    static const QStringList others{
        QStringLiteral("DirUp"),   QStringLiteral("Root"),   QStringLiteral("Prj"),          QStringLiteral("ArcPrj"),
        QStringLiteral("PTree"),   QStringLiteral("ReturnFolder"), QStringLiteral("Relative"), QStringLiteral("Plans"),
        QStringLiteral("Package"), QStringLiteral("Pack"),   QStringLiteral("Inbox"),        QStringLiteral("Outbox"),
        QStringLiteral("Sent"),    QStringLiteral("Rough copies"), QStringLiteral("User"),   QStringLiteral("Org"),
        QStringLiteral("SubDiv"),  QStringLiteral("JobTitle"), QStringLiteral("Employee"), QStringLiteral("mPack"),
        QStringLiteral("Mail")};
    return !others.contains(kind);
}

bool refused(const QString &typed, const QString &kind)
{
    if (typed.contains(QLatin1Char('\\')) || typed.contains(QLatin1Char('/')))
        return true;
    if (kind == QLatin1String("Work") && typed.contains(QLatin1Char(',')))
        return true;
    // Blanks and dots are stripped from the end in any mix: "a. ." comes down to "a" and passes,
    // while ". ." comes down to nothing and is refused.
    QString bare = typed;
    while (!bare.isEmpty() && (bare.endsWith(QLatin1Char(' ')) || bare.endsWith(QLatin1Char('.'))))
        bare.chop(1);
    return bare.trimmed().isEmpty();
}

bool notOnDisk(const QString &typed)
{
    for (const QChar c : typed)
        if (c.unicode() < 0x20 || QStringLiteral(":*?\"<>|").contains(c))
            return true;
    return false;
}

QString shownExtension(const Row &row)
{
    if (row.kind == QLatin1String("FTP_CloseFold"))
        return QStringLiteral("url");
    // The label of a folder or work is taken as the whole name, dots included, so diskName must
    // not add an extension to it.
    if (isFolder(row.kind) || row.kind == QLatin1String("Work"))
        return {};
    if (row.typeText.startsWith(Panels::kNoExtension, Qt::CaseInsensitive))
        return {};
    return row.typeText;
}

int iconType(const QString &kind)
{
    if (isFolder(kind))
        return 1;
    if (kind == QLatin1String("FTP_CloseFold"))
        return 2;
    return 0;
}

QString diskName(const Row &row)
{
    // A record outranks the label and the type column, which are then not read at all.
    if (row.record > 0)
        return joined(row.recordWinName, row.recordWinExtension);
    if (row.kind == QLatin1String("FTP_CloseFold") && !row.ftpFile.isEmpty())
        return row.ftpFile;
    return joined(row.text, shownExtension(row));
}

} // namespace PanelRename
