/*
 * Turns the account's whole seconds and half days into the texts written for people and payroll,
 * and reads the figures the office types back into those units. The writers round only for
 * display. Each parser returns an empty optional for anything it does not accept, so a caller can
 * refuse the input instead of guessing.
 */
#include "office/account/AccountFigures.h"

#include <QRegularExpression>

#include <cstdlib>

namespace AccountFigures {

namespace {

// Up to 99999 hours: far beyond any balance, and far from overflowing.
constexpr int maxHourDigits = 5;

} // namespace

QString hours(qint64 seconds)
{
    // Rounds the absolute value to hundredths with integer division, then adds the sign: 27720 s
    // gives (2772000 + 1800) / 3600 = 770, so "7,70"; 17 s gives 3500 / 3600 = 0, while 18 s gives
    // exactly 1.
    const qint64 hundredths = (std::llabs(seconds) * 100 + secondsPerHour / 2) / secondsPerHour;
    // The sign is dropped when the figure rounds to zero, so -17 s reads "0,00".
    const QString sign = seconds < 0 && hundredths > 0 ? QStringLiteral("-") : QString();
    return QStringLiteral("%1%2,%3")
        .arg(sign)
        .arg(hundredths / 100)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'));
}

QString days(qint64 halfDays)
{
    const QString sign = halfDays < 0 ? QStringLiteral("-") : QString();
    const qint64 halves = std::llabs(halfDays);
    // An odd count of halves adds ",5": -3 half days gives "-1,5".
    return QStringLiteral("%1%2,%3").arg(sign).arg(halves / 2).arg(halves % 2 ? 5 : 0);
}

std::optional<qint64> parseHours(QStringView text)
{
    // Both patterns are built once. The digit cap keeps the whole-hour part times 3600 far inside
    // qint64.
    static const QRegularExpression decimal(
        QStringLiteral("^(-?)(\\d{1,%1})(?:[.,](\\d{1,2}))?$").arg(maxHourDigits));
    static const QRegularExpression clock(
        QStringLiteral("^(-?)(\\d{1,%1}):([0-5]\\d)$").arg(maxHourDigits));
    QRegularExpressionMatch match = decimal.match(text);
    qint64 seconds = 0;
    if (match.hasMatch()) {
        // "38,5" gives 38 * 3600 + 5 * 360 = 138600 seconds; "-12,25" gives 43200 + 25 * 36 =
        // 44100, negated at the end.
        seconds = match.capturedView(2).toLongLong() * secondsPerHour;
        const QStringView fraction = match.capturedView(3);
        // Tenths or hundredths of an hour: 360 or 36 seconds, exact either way.
        if (!fraction.isEmpty())
            seconds += fraction.toLongLong() * (fraction.size() == 1 ? 360 : 36);
    } else {
        // Only whole minutes 00 to 59 are accepted here: "-7:30" gives 7 * 3600 + 30 * 60 = 27000,
        // then -27000.
        match = clock.match(text);
        if (!match.hasMatch())
            return std::nullopt;
        seconds = match.capturedView(2).toLongLong() * secondsPerHour
            + match.capturedView(3).toLongLong() * 60;
    }
    // The sign is applied last for both forms, so "-0" or "-0:00" yields 0.
    return match.capturedView(1).isEmpty() ? seconds : -seconds;
}

std::optional<qint64> parseDays(QStringView text)
{
    // No sign and only .0, .5, .00 or .50 are accepted, so "27,25" and "-1" both fail.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})(?:[.,](0|5|00|50))?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Without a fraction the capture is empty and counts as a whole day: "27,5" gives 55, and "30"
    // gives 60.
    const bool half = match.capturedView(2).startsWith(QLatin1Char('5'));
    return match.capturedView(1).toLongLong() * 2 + (half ? 1 : 0);
}

std::optional<qint64> parseSignedDays(QStringView text)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    // Only one leading minus is stripped; "--1" fails because parseDays refuses the second one.
    const std::optional<qint64> halfDays = parseDays(negative ? text.mid(1) : text);
    if (!halfDays)
        return std::nullopt;
    return negative ? -*halfDays : *halfDays;
}

} // namespace AccountFigures
