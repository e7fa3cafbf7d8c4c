// Opening the letter composer and the template chooser. The composer belongs to the window
// target; it is reached through the box layer under the names "NewLetter2" (the shared
// composer of new letters and replies) and "EditLetter2" (a composer per stored letter).

#include "Perivo/Perivo.h"

#include "Perivo/LetterTemplates.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"

namespace {

QString opened(const QVariantMap &answer)
{
    return answer.value(QStringLiteral("Message_key")).toString();
}

// The shared composer's fields for a reply filed under project (or in pack when given).
QVariantMap replyArguments(const PerivoReplyDraft &d, const QString &project, qint32 pack, bool InsArcPrj, int Modal)
{
    QVariantMap a{{QStringLiteral("txtTO"), d.Recipients},
                  {QStringLiteral("txtSubject"), d.Subject},
                  {QStringLiteral("Body"), d.Body},
                  {QStringLiteral("BodyIsText"), true},
                  {QStringLiteral("lastFrom"), d.lastFrom},
                  {QStringLiteral("PackNumber"), pack},
                  {QStringLiteral("Project"), pack ? QString() : project},
                  {QStringLiteral("InsArcPrj"), InsArcPrj},
                  {QStringLiteral("ReplyTo"), d.ReplyTo},
                  {QStringLiteral("isModal"), Modal == 1 ? 1 : 0}};
    if (d.dType >= 0)
        a.insert(QStringLiteral("dType"), d.dType);
    return a;
}

} // namespace

QString Perivo::NewLetter2(int dType, const QString &rProject, int prjFiltr, bool InsArcPrj, const QString &FilePath,
                           int Modal, const QString &mailto, const QString &subject)
{
    wireSettings();
    const int type = dType == plain ? plain : html;
    QVariantMap a{{QStringLiteral("InsArcPrj"), InsArcPrj},
                  {QStringLiteral("PackNumber"), 0},
                  {QStringLiteral("txtTO"), mailto},
                  {QStringLiteral("txtSubject"), subject},
                  {QStringLiteral("dType"), type},
                  {QStringLiteral("Project"), rProject},
                  {QStringLiteral("prjFiltr"), prjFiltr},
                  {QStringLiteral("isModal"), Modal == 1 ? 1 : 0}};
    if (FilePath.isEmpty()) {
        a.insert(QStringLiteral("Body"), type == html ? docBlanc() : QString());
    } else {
        Vb::DoEvents();
        const LetterTemplates::Applied t = LetterTemplates::Apply(FilePath);
        a.insert(QStringLiteral("Body"), t.html);
        a.insert(QStringLiteral("BodyIsHtml"), true);
        a.insert(QStringLiteral("Pictures"), t.pictures);
    }
    return opened(Boxes::Dialog(QStringLiteral("NewLetter2"), a));
}

QString Perivo::NewLetter(int dType, const QString &rProject, int prjFiltr, bool InsArcPrj, const QString &FilePath,
                          const QObject *ParentForm, const QString &mailto, const QString &subject)
{
    return NewLetter2(dType, rProject, prjFiltr, InsArcPrj, FilePath, ParentForm ? 0 : 1, mailto, subject);
}

QString Perivo::ReplyLetter(qint32 MsgN, int Modal, const QString &rProject, bool InsArcPrj)
{
    wireSettings();
    const PerivoReplyDraft d = ReplyText(MsgN);
    // The reply is filed where the caller's row shows the letter: the project it gives (the
    // project of the row in view), none for a letter of a pack.
    const QString project = d.PackNumber ? QString() : rProject;
    return opened(Boxes::Dialog(QStringLiteral("NewLetter2"), replyArguments(d, project, d.PackNumber, InsArcPrj, Modal)));
}

QString Perivo::ReplyLetter(Dao::DataControl &DataTb1, qint32 HtmlPosition, const QString &HtmlText, int Modal,
                            qint32 PackNumber, bool InsArcPrj)
{
    wireSettings();
    const PerivoReplyDraft d = ReplyText(DataTb1, HtmlPosition, HtmlText);
    // A row of a pack (no Project field) names its pack; with no pack the reply takes the
    // letter's own project and root.
    const qint32 pack = d.hasProject || !d.PackNumber ? PackNumber : d.PackNumber;
    QString project;
    bool insArc = InsArcPrj;
    if (!pack && d.hasProject) {
        project = d.Project.isNull() ? QString() : d.Project.toString();
        insArc = d.InsArcPrj;
    }
    return opened(Boxes::Dialog(QStringLiteral("NewLetter2"), replyArguments(d, project, pack, insArc, Modal)));
}

QString Perivo::EditLetter2(const QString &Message_key, const QString &HtmlDoc, int dType, const QString &mailto,
                            const QString &subject, const QString &mailFrom, Dao::DataControl *DataAttach,
                            const QString &rProject, bool InsArcPrj)
{
    wireSettings();
    if (DataAttach)
        DataAttach->Refresh();
    return EditLetter(Message_key, HtmlDoc, dType, mailto, subject, mailFrom, rProject, InsArcPrj);
}

QString Perivo::EditLetter(const QString &Message_key, const QString &HtmlDoc, int dType, const QString &mailto,
                           const QString &subject, const QString &mailFrom, const QString &rProject, bool InsArcPrj)
{
    wireSettings();
    return opened(Boxes::Dialog(QStringLiteral("EditLetter2"), {{QStringLiteral("Message_key"), Message_key},
                                                                {QStringLiteral("rProject"), rProject},
                                                                {QStringLiteral("InsArcPrj"), InsArcPrj},
                                                                {QStringLiteral("txtTO"), mailto},
                                                                {QStringLiteral("txtSubject"), subject},
                                                                {QStringLiteral("lastFrom"), mailFrom},
                                                                {QStringLiteral("lastTo"), mailto},
                                                                {QStringLiteral("lastSubject"), subject},
                                                                {QStringLiteral("dType"), dType == plain ? plain : html},
                                                                {QStringLiteral("Body"), HtmlDoc},
                                                                {QStringLiteral("BodyIsHtml"), dType != plain},
                                                                {QStringLiteral("isModal"), 1}}));
}

QString Perivo::SelectFile(int Action, const QString &FileName)
{
    wireSettings();
    return LetterTemplates::SelectFile(Action == ActionSave ? ActionSave : ActionOpen, FileName);
}
