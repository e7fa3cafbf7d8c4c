#pragma once
// Shared fixture of the plan tests: a project folder under the projects root, a standalone
// host on it and a controller loaded on a new plan.

#include "Tovrel/projects/plans/PlanController.h"
#include "Tovrel/projects/plans/PlanDates.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/SubPrj.h"
#include "Tovrel/projects/plans/TaskCard.h"
#include "Tovrel/projects/plans/TaskClipboard.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

class PlanFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        rootNative = TestEnv::makeDir("Projects");
        folderNative = TestEnv::makeDir("Projects/A/B");
        host.root = WinPath::fromNative(rootNative);
        host.dir1 = WinPath::fromNative(folderNative);
        host.arc = WinPath::fromNative(TestEnv::makeDir("Archive"));
        ctl = std::make_unique<PlanController>(host);
        TaskClipboard::clear();
    }
    void TearDown() override
    {
        if (ctl)
            ctl->Form_QueryUnload();
        TaskCard::instance().detachHost();
    }
    QString folder() const { return host.dir1; }
    QString nativeFile(const QString &name) const { return folderNative + u'/' + name; }
    // Adds tasks with the given texts to the loaded plan (the first fills row 1).
    void addTasks(const QStringList &texts)
    {
        for (int i = 0; i < texts.size(); ++i) {
            if (i > 0 || ctl->grid().Rows() > 2 || !ctl->grid().TextMatrix(1, Plan::colName).isEmpty())
                ctl->mnuSubprjEditNew_Click();
            ctl->Text1_Change(texts[i]);
        }
    }
    QString text(int row, int col) const { return ctl->grid().TextMatrix(row, col); }
    QStringList names() const
    {
        QStringList l;
        for (int r = 1; r < ctl->grid().Rows(); ++r)
            l << text(r, Plan::colName);
        return l;
    }

    QString rootNative, folderNative;
    StandaloneHost host;
    std::unique_ptr<PlanController> ctl;
};
