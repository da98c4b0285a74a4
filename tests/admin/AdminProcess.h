#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>

#include <signal.h>
#include <string.h>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

// Runs the built zeiterfassung-admin (its path comes from the build) and collects what it
// says, the way a script calling it would see it.
struct AdminRun
{
    int exitCode = -1;
    QString out;
    QString err;
    QByteArray outBytes; // standard output as written, for a PDF

    // Messages are exactly one line on standard error.
    bool oneErrorLine() const { return err.count(QLatin1Char('\n')) == 1 && err.endsWith('\n'); }
};

// How the program is started, beyond its arguments.
struct RunOptions
{
    QString workingDirectory;
    // Every file the program writes fails beyond this many bytes (RLIMIT_FSIZE), as a full
    // disk refuses a write: the system's own refusal, for any user.
    qint64 fileSizeLimit = -1;
    // Variables set for the program on top of the test's own environment.
    QStringList environment;
};

inline AdminRun runProgram(const QString &program, const QStringList &arguments,
                           const RunOptions &options)
{
    QProcess process;
    if (!options.workingDirectory.isEmpty())
        process.setWorkingDirectory(options.workingDirectory);
    if (!options.environment.isEmpty())
        process.setEnvironment(QProcess::systemEnvironment() + options.environment);
#ifdef Q_OS_UNIX
    if (options.fileSizeLimit >= 0) {
        const rlim_t limit = static_cast<rlim_t>(options.fileSizeLimit);
        process.setChildProcessModifier([limit] {
            // Ignored, the signal lets the write fail with EFBIG instead of ending the program.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize {limit, limit};
            setrlimit(RLIMIT_FSIZE, &fileSize);
        });
    }
#endif
    process.start(program, arguments);
    AdminRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        run.err = QStringLiteral("did not finish: ") + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
#ifdef Q_OS_WIN
    // Text on Windows ends its lines in CR LF; a script there reads them as plain lines.
    run.out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    run.err.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return run;
}

inline AdminRun runProgram(const QString &program, const QStringList &arguments,
                           const QString &workingDirectory = {})
{
    RunOptions options;
    options.workingDirectory = workingDirectory;
    return runProgram(program, arguments, options);
}

inline AdminRun admin(const QStringList &arguments, const RunOptions &options)
{
    return runProgram(QStringLiteral(ZE_ADMIN_BINARY), arguments, options);
}

inline AdminRun admin(const QStringList &arguments, const QString &workingDirectory = {})
{
    return runProgram(QStringLiteral(ZE_ADMIN_BINARY), arguments, workingDirectory);
}

// The system's words for an error number, as the program's messages quote them.
inline QString systemReason(int error)
{
    return QString::fromLocal8Bit(strerror(error));
}

// QCOMPARE on the exit code with both outputs in the failure message.
#define ZE_COMPARE_EXIT(run, expected)                                                             \
    do {                                                                                           \
        if ((run).exitCode != (expected))                                                          \
            QFAIL(qPrintable(QStringLiteral("exit code %1, expected %2\nstdout: %3\nstderr: %4")   \
                                 .arg((run).exitCode)                                              \
                                 .arg(expected)                                                    \
                                 .arg((run).out, (run).err)));                                     \
    } while (false)
