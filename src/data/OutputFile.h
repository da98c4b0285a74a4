#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Files the programs write: whole or not at all, every write, flush and commit checked, and
// a failure reported with the system's reason. Nothing here shows or prints; a failure is
// a Failure whose message names the file and the reason.
namespace OutputFile {

// What becomes of the owner and the group of a file that is replaced. The replacement is a
// new file, which would belong to whoever runs the command.
enum class Ownership {
    // Kept, or the file is not replaced: a configuration file that an administrator gave to
    // a group must not lock that group out.
    Keep,
    // Kept as far as the running user may; otherwise the file becomes his.
    KeepWherePossible,
};

// Replaces the regular file at path (or creates it) with data: a new file beside it is
// written, flushed and synced, and only then takes the old one's place, so a full disk or
// any other failure leaves the old file as it was. The mode of a replaced file is kept,
// its owner and group as ownership says. Throws Failure.
void replace(const QString &path, const QByteArray &data, Ownership ownership);

// Whether path names the program's standard output: "-", or the file, pipe or terminal
// that standard output is (such as /dev/stdout).
bool isStandardOutput(const QString &path);

// Writes an export where the user pointed it: to standard output (see isStandardOutput);
// into a device, a named pipe or a socket as a stream, which is never replaced; otherwise
// replaces a regular file whole (its owner kept where possible). Throws Failure.
void write(const QString &path, const QByteArray &data);

// The place of an export, made ready before its data is known, so that a path that cannot
// take a file is refused before anything else happens: a regular file's replacement is
// opened beside it (its owner kept where possible), standard output is taken as it is, and a
// device, a named pipe or a socket is only looked up, since opening a pipe waits for its
// reader. write() then puts the data there as OutputFile::write does, once. Without write(),
// nothing is left behind. Throws Failure.
class Target
{
public:
    explicit Target(const QString &path);
    ~Target();
    Target(const Target &) = delete;
    Target &operator=(const Target &) = delete;

    void write(const QByteArray &data);

private:
    struct Place;
    std::unique_ptr<Place> m_place;
};

} // namespace OutputFile
