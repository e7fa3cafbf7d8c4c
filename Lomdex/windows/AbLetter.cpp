#include "Lomdex/windows/AbLetter.h"

#include "Platform/Core/Boxes.h"

namespace LomdexWindows {

namespace {
// The composer offers the packs of the letter's project (the mail database's filter CurPrj).
constexpr int kPacksOfProject = 2;
} // namespace

void writeLetter(const QString &to, const QString &rProject, bool InsArcPrj, int dType, int Modal)
{
    // The composer's opener of the mail library's windows; without a format it takes the mail
    // settings' default one.
    QVariantMap a{{QStringLiteral("Project"), rProject},
                  {QStringLiteral("InsArcPrj"), InsArcPrj},
                  {QStringLiteral("PackNumber"), 0},
                  {QStringLiteral("prjFiltr"), kPacksOfProject},
                  {QStringLiteral("txtTO"), to},
                  {QStringLiteral("txtSubject"), QString()},
                  {QStringLiteral("isModal"), Modal == 1 ? 1 : 0}};
    if (dType >= 0)
        a.insert(QStringLiteral("dType"), dType ? 1 : 0);
    Boxes::Dialog(QStringLiteral("NewLetter2"), a);
}

} // namespace LomdexWindows
