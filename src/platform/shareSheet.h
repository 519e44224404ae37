#pragma once

#include <QList>
#include <QString>

// The system share sheet for one file (Android and iOS). Desktop builds have none;
// tests install a recording sheet in its place.
class ShareSheet
{
public:
    virtual ~ShareSheet() = default;
    // Shows the sheet for the file of the given kind ("file"), titled and with the
    // message subject `subject`, and `text` as the accompanying text. False when the
    // system has no share sheet or refused to show it.
    virtual bool share(const QString &path, const QString &kind, const QString &subject,
                       const QString &text) = 0;

    static ShareSheet &instance();
    // Replaces the sheet (not owned); nullptr restores the system one.
    static void setInstance(ShareSheet *sheet);
};

// The share sheet of this build's system: none on the desktop.
class SystemShareSheet : public ShareSheet
{
public:
    bool share(const QString &path, const QString &kind, const QString &subject,
               const QString &text) override;
};

// Records every request instead of showing a sheet.
class RecordingShareSheet : public ShareSheet
{
public:
    struct Request
    {
        QString path;
        QString kind;
        QString subject;
        QString text;
    };

    bool share(const QString &path, const QString &kind, const QString &subject,
               const QString &text) override;

    QList<Request> requests;
    bool answer = true;
};
