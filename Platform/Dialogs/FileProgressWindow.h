#pragma once
// The file operation's own progress window: what is being copied, from where to where, a bar and
// "Отмена". It comes up once the operation has lasted a moment, modal to the program so that the
// user's keys and clicks meanwhile reach it alone; "Отмена", Escape or its close box stop the
// operation after the current object.

#include "Platform/FileOperation/FileOperation.h"

#include <QElapsedTimer>
#include <memory>

class QDialog;
class QLabel;
class QProgressBar;

class FileProgressWindow : public FileOperation::ProgressWindow {
public:
    // How long an operation runs before the window shows.
    static constexpr int kShowAfterMs = 500;

    FileProgressWindow(FileOperation::Function function, const QString &title, int showAfterMs = kShowAfterMs);
    ~FileProgressWindow() override;

    bool update(const FileOperation::Progress &progress) override;

    // Installs the window as the one every file operation shows.
    static void install();

private:
    void build();

    FileOperation::Function m_function;
    QString m_title;
    int m_showAfterMs;
    QElapsedTimer m_started;
    QElapsedTimer m_painted;
    std::unique_ptr<QDialog> m_dialog;
    QLabel *m_what = nullptr;
    QLabel *m_where = nullptr;
    QProgressBar *m_bar = nullptr;
    bool m_cancelled = false;
};
