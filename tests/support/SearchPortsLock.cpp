/*
 * Holders in this process are counted under a mutex. The first one blocks on an exclusive flock of
 * the file beside the program, and the last one closes the file, which releases the lock.
 */
#include "support/SearchPortsLock.h"

#include <QCoreApplication>
#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <mutex>

namespace {
std::mutex mutex;
int holders = 0;
int fd = -1;
} // namespace

SearchPortsLock::SearchPortsLock()
{
    std::lock_guard l(mutex);
    if (holders++ > 0)
        return;
    const QByteArray path = QDir(QCoreApplication::applicationDirPath()).filePath("search-ports.lock").toLocal8Bit();
    fd = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    // If the file cannot be opened, the holder goes on without the lock.
    if (fd >= 0)
        ::flock(fd, LOCK_EX);
}

SearchPortsLock::~SearchPortsLock()
{
    std::lock_guard l(mutex);
    if (--holders > 0)
        return;
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
