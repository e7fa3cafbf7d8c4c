#pragma once
// Python's email package (judge/mime_judge.py) as an independent reader of a letter: what it
// finds in the bytes, part by part in the letter's order.

#include "tests/support/Peers.h"
#include "tests/support/TestEnv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace MimeJudge {

struct Part {
    QString type, charset, filename, cte, cid;
    QByteArray data;  // after the transfer decoding
    QString text;     // of a text part whose charset Python knows
    bool hasText = false;
};

struct Letter {
    bool ok = false;
    QString error;
    QString subject, from, to;
    QList<Part> parts;
    // The parts of a type, in the letter's order.
    QList<Part> ofType(const QString &type) const
    {
        QList<Part> out;
        for (const Part &p : parts)
            if (p.type == type)
                out << p;
        return out;
    }
};

inline Letter read(const QByteArray &letter)
{
    static int n = 0;
    const QString file = TestEnv::writeFile(QStringLiteral("judge/%1.eml").arg(++n), letter);
    QProcess p;
    p.start(Peers::python(), {TestEnv::sourcePath(QStringLiteral("Perivo/formats/tests/judge/mime_judge.py")), file});
    Letter out;
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        out.error = QString::fromLocal8Bit(p.readAllStandardError());
        return out;
    }
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    out.ok = !o.isEmpty();
    out.subject = o["subject"].toString();
    out.from = o["from"].toString();
    out.to = o["to"].toString();
    for (const QJsonValue &v : o["parts"].toArray()) {
        const QJsonObject j = v.toObject();
        Part part;
        part.type = j["type"].toString();
        part.charset = j["charset"].toString();
        part.filename = j["filename"].toString();
        part.cte = j["cte"].toString();
        part.cid = j["cid"].toString();
        part.data = QByteArray::fromBase64(j["data"].toString().toLatin1());
        part.hasText = j["text"].isString();
        part.text = j["text"].toString();
        out.parts << part;
    }
    return out;
}

} // namespace MimeJudge
