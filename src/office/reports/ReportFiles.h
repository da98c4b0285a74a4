#pragma once

#include <QDate>
#include <QString>

// The names the office's exports of a month get unless the office picks others:
// "Zeiterfassung_2026-12.csv" for everyone's month, "Zeiterfassung_2026-12_anna.pdf" for one
// employee's.
namespace ReportFiles {

enum class Format { Csv, Pdf };

QString defaultName(const QDate &month, Format format, const QString &logon = QString());

} // namespace ReportFiles
