/*
 * Builds the dialog that exports a month to payroll and the one that reopens a settled month. Each
 * returns from change() a closure holding copies of what it needs, run later with a database and a
 * change context. PayrollDialog fixes the notes it accepts from the review at construction, lets
 * the target format be chosen when more than one is offered, and collects what
 * Payroll::exportMonth returns in a shared Export that result() reads. ReopenMonthDialog requires
 * a reason and hands it to SettledMonths::reopen.
 */
#include "officewindow/dialogs/PayrollDialogs.h"

#include "office/accountdb/SettledMonths.h"
#include "office/common/OfficeTime.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// What settling the month holds back, and what it lets through.
QString settlementText(const QDate &month)
{
    // arg(a, b) fills %1 with the month title and %2 with what SettledMonths::heldBack names.
    return QStringLiteral(
               "Mit dem Export wird %1 abgeschlossen: die Lohnabrechnung übernimmt seine "
               "Zahlen. Danach werden Änderungen abgelehnt, die sein Soll oder seinen Saldo "
               "ändern würden (%2). Abwesenheiten, Buchungen und Urlaub lassen sich weiter "
               "ändern. Der Abschluss lässt sich mit „Abschluss aufheben“ und einem Grund "
               "wieder aufheben.")
        .arg(OfficeTime::monthTitle(month), SettledMonths::heldBack());
}

// A paragraph across the dialog's width, read by a screen reader under its name.
QLabel *explanation(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAccessibleName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // The minimum width keeps wrapped paragraphs from squeezing into a narrow column; the text can
    // be selected to copy it.
    label->setMinimumWidth(460);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// m_result is shared with the closure from change(), which writes the export into it when it runs;
// result() reads that same object.
PayrollDialog::PayrollDialog(const MonthReviewData &review, const QString &path,
                             const QVector<PayrollFormat> &formats, PayrollFormat chosen,
                             QWidget *parent)
    : ChangeDialog(QStringLiteral("Lohnexport"), Reason::None, parent)
    , m_month(review.month)
    , m_path(path)
    , m_format(chosen)
    , m_accepted(Payroll::AcceptedNotes::these(review))
    , m_result(std::make_shared<Payroll::Export>())
{
    const bool settledAlready = review.settled;
    setObjectName(QStringLiteral("Lohnexport"));
    addFact(QStringLiteral("Monat"), OfficeTime::monthTitle(m_month));
    if (formats.size() > 1) {
        auto *targets = new QComboBox(this);
        targets->setObjectName(QStringLiteral("Ziel"));
        targets->setAccessibleName(QStringLiteral("Ziel"));
        for (const PayrollFormat format : formats)
            targets->addItem(PayrollFormats::title(format), static_cast<int>(format));
        // If chosen is not among formats, indexOf gives -1 and the first entry is shown.
        targets->setCurrentIndex(std::max<int>(0, formats.indexOf(chosen)));
        addInput(QStringLiteral("&Ziel:"), targets);
        connect(targets, &QComboBox::currentIndexChanged, this, [this, targets] {
            choose(static_cast<PayrollFormat>(targets->currentData().toInt()));
        });
    } else {
        // With one format offered, or none, the export is CSV whatever chosen was.
        m_format = PayrollFormat::Csv;
    }
    m_file = new QLabel(path, this);
    m_file->setObjectName(QStringLiteral("Datei"));
    m_file->setTextFormat(Qt::PlainText);
    m_file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form()->addRow(QStringLiteral("Datei:"), m_file);
    form()->addRow(explanation(
        QStringLiteral("Abschluss"),
        settledAlready ? QStringLiteral("%1 ist schon abgeschlossen und bleibt es; die Datei wird "
                                        "mit den Zahlen von jetzt geschrieben.")
                             .arg(OfficeTime::monthTitle(m_month))
                       : settlementText(m_month),
        this));
    // Only employees with notes are listed, one line each.
    if (review.noteCount() > 0) {
        // The same list as "Monatsabschluss" shows, so that nobody settles a month unseen.
        QStringList lines;
        for (const ReviewEntry &entry : review.employees) {
            if (!entry.notes.empty())
                lines << entry.shortText();
        }
        auto *notes = new QPlainTextEdit(lines.join(QLatin1Char('\n')), this);
        notes->setObjectName(QStringLiteral("Hinweise"));
        notes->setAccessibleName(QStringLiteral("Hinweise zum Monatsabschluss"));
        notes->setReadOnly(true);
        notes->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        notes->setMinimumHeight(120);
        form()->addRow(explanation(
            QStringLiteral("Frage"),
            QStringLiteral("%1 hat noch %2 (siehe „Monatsabschluss“). Trotzdem abrechnen?")
                .arg(OfficeTime::monthTitle(m_month), review.summary()),
            this));
        form()->addRow(notes);
    }
    // A month already settled is only exported; otherwise saving also settles it, and the button
    // says so. Focus on Save lets Enter start the export.
    const QString save = settledAlready ? QStringLiteral("Exportieren")
                                        : QStringLiteral("Exportieren und abschließen");
    setSaveText(save);
    saveButton()->setFocus();
}

void PayrollDialog::choose(PayrollFormat format)
{
    // A name the office typed stays; the one proposed for the other target follows.
    const QFileInfo file(m_path);
    // Compared with the default name of the format still in m_format, before it is replaced: a
    // name the office typed matches nothing and stays, while the proposed one becomes the new
    // format's default in the same directory.
    if (file.fileName() == PayrollFile::make(m_format, {})->defaultName(m_month)) {
        m_path = QDir(file.path()).filePath(PayrollFile::make(format, {})->defaultName(m_month));
        m_file->setText(m_path);
    }
    m_format = format;
}

ChangeDialog::Change PayrollDialog::change() const
{
    const QDate month = m_month;
    const QString path = m_path;
    const PayrollFormat format = m_format;
    const Payroll::AcceptedNotes accepted = m_accepted;
    const std::shared_ptr<Payroll::Export> result = m_result;
    // Members are copied into locals so the closure captures values rather than the dialog; only
    // result is shared.
    return [month, path, format, accepted, result](const QSqlDatabase &db,
                                                   const ChangeContext &context) {
        *result = Payroll::exportMonth(db, context, month, path, accepted, {}, format);
    };
}

ReopenMonthDialog::ReopenMonthDialog(const QDate &month, QWidget *parent)
    : ChangeDialog(QStringLiteral("Abschluss aufheben"), Reason::Required, parent)
    , m_month(QDate(month.year(), month.month(), 1))
{
    setObjectName(QStringLiteral("AbschlussAufheben"));
    addFact(QStringLiteral("Monat"), OfficeTime::monthTitle(m_month));
    form()->addRow(explanation(
        QStringLiteral("Folge"),
        QStringLiteral("%2 lassen sich für %1 wieder ändern. Die Lohnabrechnung hat seine "
                       "Zahlen schon: ein neuer Export schließt ihn wieder ab.")
            .arg(OfficeTime::monthTitle(m_month), SettledMonths::heldBack()),
        this));
    exampleReason(QStringLiteral("Korrektur nach dem Lohnexport"));
    setSaveText(QStringLiteral("Abschluss aufheben"));
    // Save is updated once before the dialog shows, and focus goes to the reason, the dialog's
    // only input.
    updateSave();
    focusReason();
}

ChangeDialog::Change ReopenMonthDialog::change() const
{
    const QDate month = m_month;
    const QString why = reason();
    // The reason is read when change() is called, not when the closure runs.
    return [month, why](const QSqlDatabase &db, const ChangeContext &context) {
        SettledMonths::reopen(db, context, month, why);
    };
}
