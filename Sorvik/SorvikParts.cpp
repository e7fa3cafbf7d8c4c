/*
 * Fills the preview's attachment list from a letter's record set, writes the parts to a folder and
 * tells the HTML view which of those files it may serve. A separate test finds out whether the
 * letter has an HTML body. Both start from lastAndCount, which leaves the record set on its last
 * row.
 */
#include "Sorvik/SorvikParts.h"
#include "Sorvik/frmView.h"

#include "Perivo/LetterParts.h"
#include "Platform/Html/HtmlView.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include <QSet>

namespace Sorvik {

namespace {

// A record set's rows counted from its last; 0 for none (or when it cannot move).
qint64 lastAndCount(Dao::Recordset &rs)
{
    try {
        if (!rs.isValid() || !rs.isOpen() || (rs.bof() && rs.eof()))
            return 0;
        // DAO's RecordCount is complete only after the last record has been reached. HasHTMLPart
        // also relies on this position, as it walks backwards from it.
        rs.MoveLast();
        return rs.RecordCount();
    } catch (const Vb::VbError &) {
        return 0;
    }
}

// An HTML part that has a usable stored name is an attachment, not the body.
bool isBody(const LetterParts::Part &p)
{
    return p.type.compare(u"text", Qt::CaseInsensitive) == 0 && p.subtype.compare(u"html", Qt::CaseInsensitive) == 0 &&
           PerivoHtml::CleanFileName(p.storedName).isEmpty();
}

} // namespace

// Returns the names of parts that are listed but were not written to the disk. An empty folder
// argument means "mFiles" under the settings path.
QStringList ListAttachments(frmView &view, Dao::DataControl &data, const QString &folder)
{
    cQuenta &q = cQuenta::instance();
    const QString target = WinPath::toNative(folder.isEmpty() ? q.PathAndSlash(q.GetIniPath()) + QStringLiteral("mFiles") : folder);
    Forms::ListView *list = view.lvwAttach;
    Forms::ImageList *images = view.ImageList2;
    list->ListItems().Clear();
    Dao::Recordset &rs = data.recordset();
    const qint64 count = lastAndCount(rs);
    view.SSTab1->setTabVisible(2, count != 0);
    // Drops the icons added for the previous letter, last one first, and keeps the first image.
    while (images->Count() > 1)
        images->Remove(images->Count());
    list->setIcons(images);
    list->setSmallIcons(images);

    QStringList notWritten;
    // The HTML view serves only this letter's parts, by their names and Content-IDs.
    view.DHTMLEdit1->setPartFolder(target, {});
    // Names and identifiers are both cleared before the early return, so a letter without records
    // leaves nothing of the previous one to serve.
    view.DHTMLEdit1->setContentIds({});
    if (count == 0)
        return notWritten;
    // The icon of an extension: the one the list holds, else the system's, else "Any_File".
    auto iconOf = [&](const QString &fileName) {
        const QString ext = q.Ext_file(fileName).toLower();
        const QString key = QLatin1Char('.') + ext;
        // An extension equal to the whole name means that the name has none.
        if (ext.isEmpty() || ext == fileName.toLower())
            return QStringLiteral("Any_File");
        if (images->Exists(key))
            return key;
        QImage picture;
        if (q.ExtractIconbyFileExtension2(ext, &picture) == 1 && !picture.isNull()) {
            images->Add(key, Forms::Picture(QPixmap::fromImage(picture)));
            return key;
        }
        return QStringLiteral("Any_File");
    };
    const LetterParts::Listing parts = LetterParts::read(rs, [](const QString &) { return true; });
    QDir().mkpath(target);
    QStringList served;
    QHash<QString, QString> ids;
    // A part without a name, the body aside, is "noname"; a second one is numbered, so that no
    // part's file takes another's place.
    QSet<QString> taken;
    // Real names are collected before any number is given out, so a nameless part early in the
    // letter cannot take the name of a later one. Lower case makes "NoName" and "noname" clash.
    for (const LetterParts::Part &p : parts.items)
        if (!PerivoHtml::CleanFileName(p.storedName).isEmpty())
            taken.insert(p.fileName.toLower());
    const auto nameOf = [&taken](const LetterParts::Part &p) {
        if (!PerivoHtml::CleanFileName(p.storedName).isEmpty())
            return p.fileName;
        QString name = QStringLiteral("noname");
        // With "noname" taken the next is "noname (2)", then "noname (3)". The name is recorded as
        // taken, so calling this twice for one part would give two names.
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = QStringLiteral("noname (%1)").arg(n);
        taken.insert(name.toLower());
        return name;
    };
    for (const LetterParts::Part &part : parts.items) {
        if (isBody(part)) {
            // The tab was shown because there was a record; if that sole record is the body, there
            // is nothing to list.
            if (count == 1)
                view.SSTab1->setTabVisible(2, false);
            continue;
        }
        LetterParts::Part p = part;
        p.fileName = nameOf(part);
        const QString icon = iconOf(p.fileName);
        Forms::ListItem *item = list->ListItems().Add(0, {}, p.fileName, icon, icon);
        item->setSubItems(1, QLocale().toString(qint64(p.data.size())));
        // A part the scan found infected is not put on the disk.
        if (LetterParts::openCheck(p.avp) == LetterParts::OpenCheck::Refuse ||
            !LetterParts::writePart(QDir(target).filePath(p.fileName), p.data)) {
            // The part keeps its row in the list, but it is left out of the served names and its
            // Content-ID is not registered.
            notWritten << p.fileName;
            continue;
        }
        served << p.fileName;
        if (!p.contentId.isEmpty())
            ids.insert(p.contentId, p.fileName);
    }
    view.DHTMLEdit1->setPartFolder(target, served);
    view.DHTMLEdit1->setContentIds(ids);
    Lvwscroll::instance().SetMaxColWidth(list);
    return notWritten;
}

// Goes by the raw fields, without reading the parts themselves. An empty or unreadable record set
// counts 0 rows and gives false.
bool HasHTMLPart(Dao::DataControl &data)
{
    Dao::Recordset &rs = data.recordset();
    const qint64 count = lastAndCount(rs);
    auto field = [&rs](const QString &name) {
        // A missing or null field reads as empty text, so a row without a file name can count as
        // the body.
        const QVariant v = rs.fieldIndex(name) < 0 ? QVariant() : rs.field(name).Value();
        return v.isNull() ? QString() : v.toString();
    };
    for (qint64 i = 1; i <= count; ++i) {
        if ((field(QStringLiteral("type")) + u'/' + field(QStringLiteral("subtype"))).toLower() == u"text/html" &&
            field(QStringLiteral("filename")).isEmpty())
            return true;
        // No step after the last row counted, which would move before the first record.
        if (i < count)
            rs.MovePrevious();
    }
    return false;
}

} // namespace Sorvik
