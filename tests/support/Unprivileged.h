#pragma once
// Runs a check as a user that file modes bind. Root reads and writes every file, so while this lives
// a root process acts as "nobody" (its saved user stays root, so it can return), with the given
// files and folders handed to that user and handed back afterwards. Not root, it changes nothing.
#include <QFile>
#include <QStringList>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

class TUnprivileged final {
public:
    explicit TUnprivileged(const QStringList& paths) : paths_(paths), wasRoot_(::geteuid() == 0)
    {
        const passwd* nobody = wasRoot_ ? ::getpwnam("nobody") : nullptr;
        if (!nobody)
            return;
        for (const QString& p : paths_)
            if (::chown(QFile::encodeName(p).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
                return;
        groups_.resize(std::max(0, ::getgroups(0, nullptr)));
        groups_.resize(std::max(0, ::getgroups(int(groups_.size()), groups_.data())));
        const gid_t only[] = {nobody->pw_gid};
        switched_ = true;
        if (::setgroups(1, only) != 0 || ::setresgid(nobody->pw_gid, nobody->pw_gid, 0) != 0
            || ::setresuid(nobody->pw_uid, nobody->pw_uid, 0) != 0)
            restore();
    }
    ~TUnprivileged()
    {
        if (!wasRoot_)
            return;
        restore();
        for (const QString& p : paths_)
            [[maybe_unused]] const int owner = ::chown(QFile::encodeName(p).constData(), 0, 0);
    }
    TUnprivileged(const TUnprivileged&) = delete;
    TUnprivileged& operator=(const TUnprivileged&) = delete;

    // Whether file modes bind this process now.
    static bool ModesBind() { return ::geteuid() != 0; }

private:
    void restore()
    {
        if (!switched_)
            return;
        switched_ = false;
        [[maybe_unused]] const int back = ::setresuid(0, 0, 0) + ::setresgid(0, 0, 0) + ::setgroups(groups_.size(), groups_.data());
    }

    QStringList paths_;
    bool wasRoot_;
    bool switched_ = false;
    std::vector<gid_t> groups_;
};
