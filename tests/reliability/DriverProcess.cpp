/*
 * Runs the clock driver as a child process and speaks its line protocol. The constructor starts it
 * with the logon percent-encoded. waitReady parses the single "ready" line, and each book call is
 * answered by waitReply. Both waits read through readLine, which keeps every raw line so
 * transcript can show the whole output when a check fails. The destructor closes the driver's
 * input so it ends on its own, and kills it if it has not finished after five seconds.
 */
#include "reliability/DriverProcess.h"

#include <QDeadlineTimer>

namespace {

QString decoded(const QByteArray &text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

} // namespace

QString driverProgram()
{
    return QStringLiteral(ZE_CLOCK_DRIVER);
}

DriverProcess::DriverProcess(const QString &executablePath, const QString &logon,
                             const QStringList &prefix, const QString &program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The driver builds a QApplication, and offscreen lets it start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    QStringList arguments = prefix;
    arguments << (program.isEmpty() ? driverProgram() : program) << executablePath
              << QString::fromLatin1(logon.toUtf8().toPercentEncoding());
    // The first element is the program to start, so with a prefix such as runuser the driver path
    // becomes one of its arguments.
    process.start(arguments.takeFirst(), arguments);
}

DriverProcess::~DriverProcess()
{
    if (process.state() != QProcess::NotRunning) {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000))
            kill();
    }
}

bool DriverProcess::readLine(QByteArray &line, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!process.canReadLine()) {
        if (process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        // For a deadline that never expires, remainingTime is -1, which waitForReadyRead would
        // take as no timeout. The 1 ms floor keeps each wait short, so the process state and the
        // deadline are checked again.
        process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
    line = process.readLine();
    // The raw line, newline included, is kept for transcript before trimming.
    m_seen += line;
    line = line.trimmed();
    return true;
}

bool DriverProcess::waitReady(int milliseconds)
{
    QByteArray line;
    if (!readLine(line, milliseconds))
        return false;
    const QList<QByteArray> fields = line.split(' ');
    // Texts are percent-encoded and hold no blank, so a well-formed line has exactly six fields.
    if (fields.size() != 6 || fields[0] != "ready")
        return false;
    maid = fields[1].toInt();
    offenId = fields[2].toInt();
    richtung = fields[3].toInt();
    endAfterStart = fields[4] == "1";
    startFailures.clear();
    // "-" stands for a start-up without failures.
    if (fields[5] != "-") {
        for (const QByteArray &failure : fields[5].split('|'))
            startFailures << decoded(failure);
    }
    return true;
}

void DriverProcess::book(const QString &remark)
{
    process.write("book " + remark.toUtf8().toPercentEncoding() + '\n');
    process.waitForBytesWritten();
}

bool DriverProcess::waitReply(int milliseconds)
{
    QByteArray line;
    if (!readLine(line, milliseconds))
        return false;
    const QList<QByteArray> fields = line.split(' ');
    if (fields.size() < 2)
        return false;
    booked = fields[0] == "booked";
    endAfterBooking = fields[1] == "1";
    failure = booked || fields.size() < 3 ? QString() : decoded(fields[2]);
    // Any first word other than "booked" or "failed" gives false, with booked already set false.
    return booked || fields[0] == "failed";
}

void DriverProcess::kill()
{
    process.kill();
    process.waitForFinished(10000);
}

QString DriverProcess::transcript()
{
    // Adds output that readLine never consumed, standard error included.
    m_seen += process.readAllStandardOutput() + process.readAllStandardError();
    return QString::fromUtf8(m_seen);
}
