#pragma once
// CommonDialog: the common dialog control (open, save, colour, font, print, folder) over the
// box layer, so tests answer it. With CancelError a cancelled dialog raises 32755.

#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace Forms {

constexpr int cdlCancel = 32755;
enum CdlFlags : int { cdlOFNAllowMultiselect = 0x200, cdlOFNFileMustExist = 0x1000, cdlOFNOverwritePrompt = 0x2 };

class CommonDialog : public QObject {
    Q_OBJECT
public:
    explicit CommonDialog(QObject *parent = nullptr, const QString &name = {});

    QString FileName;     // Windows path(s)
    QString FileTitle;    // name of the file chosen
    QStringList FileNames;
    QString Filter;       // "Text|*.txt|All|*.*"
    int FilterIndex = 1;
    QString InitDir;
    QString DialogTitle;
    QString DefaultExt;
    int Flags = 0;
    bool CancelError = false;
    quint32 Color = 0;
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    int Copies = 1;

    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    void ShowPrinter();
    void ShowFolder();

    // True when the last dialog was cancelled (without CancelError).
    bool Cancelled() const { return m_cancelled; }

private:
    void run(int kind);
    bool m_cancelled = false;
};

} // namespace Forms
