/*
 * Shows one year's free days in a table and lets the user step between years and ask for company
 * holidays to be added or deleted, without loading or storing anything itself. Stepping changes
 * m_year and the heading, then emits yearChanged; the window answers with showYear, which fills
 * HolidaysModel, sets the note and restores the selection. Delete is enabled only while the
 * current row is a company holiday.
 */
#include "officewindow/dialogs/HolidaysDialog.h"

#include "officewindow/BueroTexts.h"
#include "officewindow/models/SettingsModels.h"
#include "officewindow/widgets/BueroWidgets.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// m_heading and m_view start null, and m_add and m_delete are set only in the body; all four are
// created there before showYear and updateActions use them.
HolidaysDialog::HolidaysDialog(int year, QWidget *parent)
    : QDialog(parent)
    , m_year(year)
    , m_model(new HolidaysModel(this))
    , m_heading(nullptr)
    , m_note(new QLabel(this))
    , m_view(nullptr)
{
    setObjectName(QStringLiteral("Feiertage"));
    setWindowTitle(QStringLiteral("Feiertage – %1").arg(BueroTexts::title()));
    // The table is built first because the heading is built with it as its second argument.
    m_view = BueroWidgets::table(m_model, QStringLiteral("Feiertage"), this);
    m_heading = BueroWidgets::heading(QString(), m_view, this);
    m_note->setObjectName(QStringLiteral("Hinweis"));
    m_note->setWordWrap(true);
    m_note->hide();

    // Each action gets a window-wide shortcut context, so its keys work wherever focus is inside
    // the dialog, the table included.
    const auto action
        = [this](const QString &name, const QString &text, const QList<QKeySequence> &keys) {
              auto *a = new QAction(text, this);
              a->setObjectName(name);
              a->setShortcuts(keys);
              a->setShortcutContext(Qt::WindowShortcut);
              addAction(a);
              return a;
          };
    QAction *previous = action(QStringLiteral("VorherigesJahr"), QStringLiteral("V&orheriges Jahr"),
                               QKeySequence::keyBindings(QKeySequence::Back)
                                   << QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    previous->setToolTip(QStringLiteral("Vorheriges Jahr (Alt+Links, Strg+Bild auf)"));
    QAction *next = action(QStringLiteral("NaechstesJahr"), QStringLiteral("&Nächstes Jahr"),
                           QKeySequence::keyBindings(QKeySequence::Forward)
                               << QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    next->setToolTip(QStringLiteral("Nächstes Jahr (Alt+Rechts, Strg+Bild ab)"));
    m_add = action(QStringLiteral("FeiertagHinzufuegen"), QStringLiteral("&Hinzufügen…"),
                   {QKeySequence(Qt::Key_Insert)});
    m_add->setToolTip(QStringLiteral("Einen Betriebsfeiertag eintragen (Einfg)"));
    m_delete = action(QStringLiteral("FeiertagLoeschen"), QStringLiteral("&Löschen…"),
                      {QKeySequence(Qt::Key_Delete)});
    m_delete->setToolTip(
        QStringLiteral("Den Betriebsfeiertag löschen; ein gesetzlicher bleibt (Entf)"));
    connect(previous, &QAction::triggered, this, [this] { stepYear(-1); });
    connect(next, &QAction::triggered, this, [this] { stepYear(1); });
    connect(m_add, &QAction::triggered, this, &HolidaysDialog::addRequested);
    // The current row is checked again when the action fires, so deleteRequested is only emitted
    // with a company holiday selected.
    connect(m_delete, &QAction::triggered, this, [this] {
        if (selectedCompanyHoliday())
            emit deleteRequested();
    });

    QToolButton *previousButton = BueroWidgets::button(previous, this);
    QToolButton *nextButton = BueroWidgets::button(next, this);
    QToolButton *addButton = BueroWidgets::button(m_add, this);
    QToolButton *deleteButton = BueroWidgets::button(m_delete, this);
    auto *top = new QHBoxLayout;
    top->addWidget(previousButton);
    top->addWidget(m_heading, 1, Qt::AlignCenter);
    top->addWidget(nextButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    buttons->addStretch();
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *closeButton = close->button(QDialogButtonBox::Close);
    closeButton->setText(QStringLiteral("Schließen"));
    closeButton->setAccessibleName(QStringLiteral("Schließen"));
    // Enter on the list is no reason to close it; Escape is.
    closeButton->setAutoDefault(false);
    // Only rejected is connected: the box holds just Close, so the dialog is never accepted from
    // here.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_note);
    layout->addWidget(m_view, 1);
    layout->addLayout(buttons);
    // Tab as the eye reads the dialog: the years, the days, then the buttons below them.
    setTabOrder(previousButton, nextButton);
    setTabOrder(nextButton, m_view);
    setTabOrder(m_view, addButton);
    setTabOrder(addButton, deleteButton);
    setTabOrder(deleteButton, closeButton);
    // Moving the current row decides again whether Delete is enabled; reloads call updateActions
    // themselves.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &HolidaysDialog::updateActions);
    // An empty year with no state is shown at once, so the heading, note, list and Delete state
    // are set before the window loads the real days.
    showYear(year, {}, std::nullopt);
    resize(560, 520);
    m_view->setFocus();
}

void HolidaysDialog::stepYear(int years)
{
    // A step that would leave years 1 through 9999 is ignored without a signal; from 9999,
    // stepYear(1) gives 10000 and nothing changes.
    const int year = m_year + years;
    if (year < 1 || year > 9999)
        return;
    m_year = year;
    // Only the heading changes here; the list keeps the old year's days until the window answers
    // yearChanged with showYear.
    m_heading->setText(QStringLiteral("Freie Tage %1").arg(m_year));
    emit yearChanged();
}

void HolidaysDialog::showYear(int year, const std::vector<CompanySettings::HolidayOfYear> &days,
                              const std::optional<FederalState> &state)
{
    // The key of the current day is read before the model is replaced, so the same day stays
    // selected if the new list still holds it.
    const QVariant before = m_view->currentIndex().data(HolidaysModel::KeyRole);
    m_year = year;
    m_heading->setText(QStringLiteral("Freie Tage %1").arg(year));
    m_view->setAccessibleName(QStringLiteral("Freie Tage %1").arg(year));
    m_model->setHolidays(days, state);
    QString note;
    // Without a state only company holidays can be listed; with one, a year PublicHolidays does
    // not cover gets the note about its first year. Otherwise the note is hidden.
    if (!state)
        note = QStringLiteral("Kein Bundesland eingetragen (Einstellungen, Firma): nur die "
                              "Betriebsfeiertage");
    else if (!PublicHolidays::covers(year))
        note = QStringLiteral("Gesetzliche Feiertage sind erst ab %1 bekannt")
                   .arg(PublicHolidays::firstYear);
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
    // Falls back to the first row when the previous day is gone; an empty list gets no current
    // index from here.
    int row = m_model->rowOfKey(before);
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        m_view->setCurrentIndex(m_model->index(row, 0));
    updateActions();
}

std::optional<CompanySettings::HolidayOfYear> HolidaysDialog::selectedCompanyHoliday() const
{
    const QModelIndex current = m_view->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    const CompanySettings::HolidayOfYear &day = m_model->holiday(current.row());
    if (day.kind == CompanyCalendar::Holiday::Public)
        return std::nullopt;
    return day;
}

void HolidaysDialog::updateActions()
{
    m_delete->setEnabled(selectedCompanyHoliday().has_value());
}
