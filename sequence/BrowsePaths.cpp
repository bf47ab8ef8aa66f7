/*
 * Path rules for the picker: joining a folder and a name, matching names against ";"-separated
 * wildcard patterns, probing whether a file can be created, building the drive list, and finding
 * the drive that holds a folder.
 */
#include "sequence/BrowsePaths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

QString BrowsePaths::join(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

namespace {
// "*" any run of characters, "?" any one; everything else stands for itself.
bool wildcard(const QString &p, const QString &n)
{
    // This is a greedy match with backtracking. star is the position of the last "*", and mark is
    // how far into the name that star currently reaches. On a mismatch the star takes one more
    // character. For example, with "a*c" and "abc", 'a' matches, the star is recorded, 'c' fails
    // against 'b', the star takes 'b', and 'c' then matches.
    qsizetype pi = 0, ni = 0, star = -1, mark = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == u'?' || (p[pi] != u'*' && p[pi] == n[ni]))) {
            ++pi;
            ++ni;
        } else if (pi < p.size() && p[pi] == u'*') {
            star = pi++;
            mark = ni;
        } else if (star >= 0) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    // Any stars left at the end of the pattern match the empty rest of the name.
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}
} // namespace

bool BrowsePaths::matches(const QString &pattern, const QString &name)
{
    const QStringList parts = pattern.split(u';', Qt::SkipEmptyParts);
    for (QString p : parts) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        if (wildcard(p, name))
            return true;
        // For example, "*.*" fails on "README" because the name has no dot, but the chopped
        // pattern "*" then matches it.
        if (p.endsWith(QLatin1String(".*")) && !name.contains(u'.') && wildcard(p.chopped(2), name))
            return true;
    }
    return false;
}

bool BrowsePaths::canCreate(const QString &path)
{
    if (path.isEmpty())
        return false;
    // NewOnly makes the open fail rather than overwrite an existing file of the probe's name.
    const QString probe = path + u'_';
    {
        QFile f(probe);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            f.remove();
            return true;
        }
        // If the open failed and no such file exists, the folder or the name itself refuses
        // creation.
        if (!QFileInfo::exists(probe))
            return false;
    }
    // A file of the probe's name is the user's: probe with a temporary file of
    // a longer name in the same folder instead.
    QTemporaryFile t(probe + QStringLiteral("XXXXXX"));
    t.setAutoRemove(true);
    return t.open();
}

QStringList BrowsePaths::drives(const QStringList &volumeRoots, int max)
{
    QStringList out{QStringLiteral("/")};
    for (const QString &root : volumeRoots) {
        if (out.size() >= max)
            break;
        if (root.startsWith(u'/') && !out.contains(root))
            out << root;
    }
    return out;
}

QString BrowsePaths::driveOf(const QString &folder, const QStringList &drives)
{
    QString best = QStringLiteral("/");
    for (const QString &d : drives) {
        // Only a longer entry can be a deeper drive. Removing a trailing slash makes "/mnt/"
        // compare as "/mnt", and the added "/" keeps "/mntx" from counting as inside "/mnt".
        if (d.size() <= best.size())
            continue;
        const QString base = d.endsWith(u'/') ? d.chopped(1) : d;
        if (folder == base || folder.startsWith(base + u'/'))
            best = d;
    }
    return best;
}
