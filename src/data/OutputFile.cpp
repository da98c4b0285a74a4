#include "data/OutputFile.h"

#include "data/Failure.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <QDir>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace OutputFile {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void cannotWrite(const QString &what, const QString &reason)
{
    throw Failure(QStringLiteral("%1 kann nicht geschrieben werden: %2").arg(what, reason));
}

#ifdef Q_OS_UNIX
// Writes all of data to fd, with the system's reason on failure. Qt's file classes report
// a write that the system cut short and then refused as an "Unknown error".
void writeAll(int fd, const QByteArray &data, const QString &what)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t chunk
            = ::write(fd, data.constData() + written, static_cast<size_t>(data.size() - written));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk <= 0)
            cannotWrite(what, systemReason(chunk < 0 ? errno : EIO));
        written += chunk;
    }
}

QString userName(uid_t uid)
{
    const passwd *entry = getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group *entry = getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// Gives the new file (open as fd) the owner, group and mode of the file it replaces.
void keepOwnership(int fd, const struct stat &old, Ownership ownership, const QString &path)
{
    struct stat now = {};
    if (fstat(fd, &now) != 0)
        cannotWrite(path, systemReason(errno));
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        && fchown(fd, old.st_uid, old.st_gid) != 0) {
        const int error = errno;
        if (ownership == Ownership::Keep)
            throw Failure(
                QStringLiteral("%1 wird nicht ersetzt: Besitzer und Gruppe (%2:%3) "
                               "können nicht beibehalten werden (%4); als root oder "
                               "als Besitzer der Datei ausführen")
                    .arg(path, userName(old.st_uid), groupName(old.st_gid), systemReason(error)));
    }
    // After the owner: a change of owner may clear the set-ID bits.
    if (fchmod(fd, old.st_mode & 07777) != 0)
        cannotWrite(path, systemReason(errno));
}
#endif

#ifdef Q_OS_WIN
// Windows refuses to replace a file that another program holds open without letting it be
// deleted, as Excel holds a workbook; its own words for that ("Access is denied") do not say
// what to do.
bool heldOpenElsewhere(const QString &path)
{
    const QString native = QDir::toNativeSeparators(path);
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(native.utf16()), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}
#endif

void writeToStandardOutput(const QByteArray &data)
{
    const QString what = QStringLiteral("Die Standardausgabe");
#ifdef Q_OS_WIN
    // A PDF must reach the file byte for byte, without line ends rewritten.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (std::fwrite(data.constData(), 1, static_cast<size_t>(data.size()), stdout)
            != static_cast<size_t>(data.size())
        || std::fflush(stdout) != 0)
        cannotWrite(what, systemReason(errno));
}

// A device, a named pipe or a socket takes the data as a stream; it is opened as it is,
// never created, truncated or replaced.
void writeToStream(const QString &path, const QByteArray &data)
{
#ifdef Q_OS_UNIX
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        cannotWrite(path, systemReason(errno));
    try {
        writeAll(fd, data, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0 && errno != EINTR)
        cannotWrite(path, systemReason(errno));
#else
    QFile stream(path);
    if (!stream.open(QIODevice::WriteOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        cannotWrite(path, stream.errorString());
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 chunk = stream.write(data.constData() + written, data.size() - written);
        if (chunk <= 0)
            cannotWrite(path, stream.errorString());
        written += chunk;
    }
    stream.close();
    if (stream.error() != QFileDevice::NoError)
        cannotWrite(path, stream.errorString());
#endif
}

bool isStream(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat target = {};
    return stat(QFile::encodeName(path).constData(), &target) == 0 && !S_ISREG(target.st_mode)
        && !S_ISDIR(target.st_mode);
#else
    const QFileInfo target(path);
    return target.exists() && !target.isFile() && !target.isDir();
#endif
}

// A regular file's replacement, written beside it and taking its place only once it is whole.
class Replacement
{
public:
    Replacement(const QString &path, Ownership ownership)
        : m_path(path)
        , m_file(path)
    {
#ifdef Q_OS_UNIX
        struct stat old = {};
        const bool replacing = stat(QFile::encodeName(path).constData(), &old) == 0;
#endif
        // No writing in place, not even in a folder the user may not write: that is the one
        // way a failure could leave half a file behind.
        if (!m_file.open(QIODevice::WriteOnly))
            cannotWrite(path, m_file.errorString());
#ifdef Q_OS_UNIX
        if (replacing)
            keepOwnership(m_file.handle(), old, ownership, path);
#else
        Q_UNUSED(ownership);
#endif
    }

    void commit(const QByteArray &data)
    {
        // QSaveFile buffers the data and, when it commits, does not look at the outcome of the
        // last flush: a full disk would leave an empty or cut file in the old one's place. So
        // every write is made and checked here, and the data synced to the disk, before the
        // new file may replace the old.
#ifdef Q_OS_UNIX
        writeAll(m_file.handle(), data, m_path);
        if (fsync(m_file.handle()) != 0)
            cannotWrite(m_path, systemReason(errno));
#else
        if (m_file.write(data) != data.size() || !m_file.flush())
            cannotWrite(m_path, m_file.errorString());
#endif
        if (!m_file.commit()) {
#ifdef Q_OS_WIN
            if (heldOpenElsewhere(m_path))
                throw Failure(QStringLiteral("%1 wird nicht ersetzt: Die Datei ist in einem "
                                             "anderen Programm geöffnet (etwa Excel); dort "
                                             "schließen und noch einmal versuchen")
                                  .arg(QDir::toNativeSeparators(m_path)));
#endif
            cannotWrite(m_path, m_file.errorString());
        }
    }

private:
    QString m_path;
    QSaveFile m_file;
};

} // namespace

void replace(const QString &path, const QByteArray &data, Ownership ownership)
{
    Replacement(path, ownership).commit(data);
}

bool isStandardOutput(const QString &path)
{
    if (path == QLatin1String("-"))
        return true;
#ifdef Q_OS_UNIX
    struct stat target = {};
    struct stat output = {};
    return stat(QFile::encodeName(path).constData(), &target) == 0
        && fstat(STDOUT_FILENO, &output) == 0 && target.st_dev == output.st_dev
        && target.st_ino == output.st_ino;
#else
    return false;
#endif
}

void write(const QString &path, const QByteArray &data)
{
    Target(path).write(data);
}

struct Target::Place
{
    QString path;
    bool standardOutput = false;
    std::unique_ptr<Replacement> replacement; // none for a stream
};

Target::Target(const QString &path)
    : m_place(std::make_unique<Place>())
{
    m_place->path = path;
    if (isStandardOutput(path)) {
        m_place->standardOutput = true;
    } else if (isStream(path)) {
#ifdef Q_OS_UNIX
        if (access(QFile::encodeName(path).constData(), W_OK) != 0)
            cannotWrite(path, systemReason(errno));
#endif
    } else {
        m_place->replacement = std::make_unique<Replacement>(path, Ownership::KeepWherePossible);
    }
}

Target::~Target() = default;

void Target::write(const QByteArray &data)
{
    if (m_place->standardOutput)
        writeToStandardOutput(data);
    else if (m_place->replacement)
        m_place->replacement->commit(data);
    else
        writeToStream(m_place->path, data);
}

} // namespace OutputFile
