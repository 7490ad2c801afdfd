#pragma once
// A folder on a file system with no space left: a small tmpfs mounted over a
// fresh folder, filled by fill(), and unmounted when destroyed, also when the
// test fails. Only the superuser may mount: the tests that need a full disk
// fail, never skip, when run by another user (CI runs them as root).

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class FullFolder {
public:
    FullFolder()
    {
        const QByteArray path = QFile::encodeName(dir_.path());
        mounted_ = geteuid() == 0 && mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
    }
    ~FullFolder()
    {
        if (mounted_) umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    static constexpr const char* kNeedsSuperuser =
        "mounting a full file system needs the superuser: run the tests as root, as CI does";

    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Takes the space that is left, so that the next write fails.
    void fill() const
    {
        QFile filler(dir_.filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
        // A last block smaller than a page may still fit.
        const QByteArray byte(1, 'x');
        while (filler.write(byte) > 0) {
        }
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
