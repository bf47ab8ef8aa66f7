#pragma once

// Runs a test body in a child process that has a mount namespace of its own
// with a tiny tmpfs in it, so that a write there really fails for want of
// space. The child is forked (a process of one thread may leave its mount
// namespace; the test process has more threads), runs the body, and reports by its exit code.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace FullFileSystem {

constexpr int kSkipped = 77;

// Fills the file system at `folder` up to its last byte with a file named `name`.
inline bool fill(const QString &folder, const char *name = "filler")
{
    const QByteArray path = QDir(folder).filePath(QString::fromLatin1(name)).toLocal8Bit();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    char block[512] = {};
    // Blocks, then single bytes, until the file system refuses.
    while (::write(fd, block, sizeof block) > 0) {
    }
    while (::write(fd, block, 1) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// Calls `body(folder)` in a forked child whose `folder` is a fresh 64 KiB
// tmpfs. Skips the test when the child may not make the mount (no privilege).
inline void run(const std::function<void(const QString &folder)> &body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0) << std::strerror(errno);
    if (pid == 0) {
        char tmpl[] = "/tmp/swc-fullfs-XXXXXX";
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            !::mkdtemp(tmpl) || ::mount("tmpfs", tmpl, "tmpfs", 0, "size=64k,mode=0700") != 0) {
            std::fprintf(stderr, "no tmpfs of our own: %s\n", std::strerror(errno));
            ::_exit(kSkipped);
        }
        body(QString::fromLocal8Bit(tmpl));
        const bool failed = ::testing::Test::HasFailure();
        ::umount2(tmpl, MNT_DETACH);
        ::rmdir(tmpl);
        std::fflush(nullptr);
        ::_exit(failed ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == kSkipped)
        GTEST_SKIP() << "a tmpfs in a mount namespace of its own needs CAP_SYS_ADMIN";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's failures are printed above";
}

} // namespace FullFileSystem
