#pragma once
// A network of one server "\\SERVER" (comment "Сервер") with a printer "lp" and a share "docs"
// that takes the password "secret" and reads as a folder of the test's home.

#include "Platform/Core/WinPath.h"
#include "Quenta/NetworkConnections.h"
#include "tests/support/TestEnv.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace QuentaTestSupport {

class FakeNetwork : public Quenta::NetworkConnections {
public:
    int openEnum(const Quenta::NetResource &c, QList<Quenta::NetResource> &out, int &enumError) override
    {
        enumError = 0;
        if (c.lpRemoteName.isEmpty()) {
            out << Quenta::NetResource{2, 0, 2, 2, {}, QStringLiteral("\\\\SERVER"), QStringLiteral("Сервер"), {}};
        } else {
            out << Quenta::NetResource{2, 2, 3, 1, {}, QStringLiteral("\\\\SERVER\\lp"), {}, {}};
            out << Quenta::NetResource{2, 1, 3, 1, {}, QStringLiteral("\\\\SERVER\\docs"), {}, {}};
        }
        return 0;
    }
    int addConnection(const QString &remote, const QString &password) override
    {
        attempts << password;
        if (!remote.startsWith(QLatin1String("\\\\SERVER\\docs"), Qt::CaseInsensitive))
            return Quenta::ERROR_BAD_NET_NAME_;
        if (password != QLatin1String("secret"))
            return Quenta::ERROR_INVALID_PASSWORD_;
        WinPath::setMapping(QStringLiteral("\\\\SERVER\\docs"), TestEnv::makeDir(QStringLiteral("share/docs")));
        return 0;
    }
    int cancelConnection(const QString &name, bool force) override
    {
        cancelled << name;
        EXPECT_FALSE(force);
        return 0;
    }
    QString userName() override { return QStringLiteral("ivan"); }
    QStringList attempts, cancelled;
};

// Puts a FakeNetwork in place for the scope.
struct NetworkScope {
    FakeNetwork *fake = new FakeNetwork;
    std::unique_ptr<Quenta::NetworkConnections> previous =
        Quenta::setNetwork(std::unique_ptr<Quenta::NetworkConnections>(fake));
    ~NetworkScope() { Quenta::setNetwork(std::move(previous)); }
};

} // namespace QuentaTestSupport
