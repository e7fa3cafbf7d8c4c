#pragma once
// Web and mail settings of Tovrel.ini (sections Web and Mail), read and written key by key.

#include <QString>

// Which browser shows HTML documents.
enum class BrowserTypes : int { brInternal = 0, brIE = 1, brOther = 2 };
// Which program delivers mail.
enum class MailTypes : int { mInternal = 0, mSystem = 1 };

class wOptions {
public:
    QString WebArcPath() const;
    void setWebArcPath(const QString &value);
    bool WriteToIECacheForce() const;
    void setWriteToIECacheForce(bool value);
    BrowserTypes BrowserType() const;
    void setBrowserType(BrowserTypes value);
    QString OtherBrowserName() const;
    void setOtherBrowserName(const QString &value);
    QString OtherBrowserPath() const;
    void setOtherBrowserPath(const QString &value);
    MailTypes MailType() const;
    void setMailType(MailTypes value);
};
