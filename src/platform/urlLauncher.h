#pragma once

#include <QList>
#include <QUrl>

// Hands links (web pages, map searches, tel:, sms:, mailto:, local files) to the
// operating system. Tests install a recording launcher in its place.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;
    virtual bool canLaunch(const QUrl &url) = 0;
    virtual bool launch(const QUrl &url) = 0;

    static UrlLauncher &instance();
    // Replaces the launcher (not owned); nullptr restores the desktop one.
    static void setInstance(UrlLauncher *launcher);
};

class DesktopUrlLauncher : public UrlLauncher
{
public:
    bool canLaunch(const QUrl &url) override;
    bool launch(const QUrl &url) override;
};

// Records every link instead of opening it; can be told to answer "cannot open".
class RecordingUrlLauncher : public UrlLauncher
{
public:
    bool canLaunch(const QUrl &url) override;
    bool launch(const QUrl &url) override;

    QList<QUrl> launched;  // links opened, in order
    QList<QUrl> asked;     // links asked about with canLaunch
    bool answerCanLaunch = true;
    bool answerLaunch = true;
};
