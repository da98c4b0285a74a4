/*
 * Keeps m_employees in step with the combo box items, index for index, so employee() maps the
 * current index straight into the vector. setEmployees rebuilds both with the box's signals
 * blocked and reports whether the choice changed.
 */
#include "officewindow/widgets/EmployeeBox.h"

#include <QSignalBlocker>

EmployeeBox::EmployeeBox(QWidget *parent)
    : QComboBox(parent)
{
    setAccessibleName(QStringLiteral("Mitarbeiter"));
    setMinimumContentsLength(24);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

bool EmployeeBox::setEmployees(const QVector<Employee> &employees)
{
    // Read before m_employees is replaced, while the current index still refers to the old list.
    const std::optional<Employee> chosen = employee();
    m_employees = employees;
    {
        const QSignalBlocker quiet(this);
        clear();
        for (const Employee &e : employees)
            addItem(QStringLiteral("%1, %2 (%3)").arg(e.nachname, e.vorname, e.logon), e.id);
        const int index = chosen ? findData(chosen->id) : -1;
        // If the chosen id 7 is gone, the first item becomes current; an empty list leaves no
        // current item.
        setCurrentIndex(index >= 0 ? index : (employees.isEmpty() ? -1 : 0));
    }
    const std::optional<Employee> now = employee();
    // True when nothing is chosen now or was chosen before, including both cases at once, when the
    // id differs, or when the same id now carries another name.
    return !now || !chosen || now->id != chosen->id || now->name() != chosen->name();
}

std::optional<Employee> EmployeeBox::employee() const
{
    const int index = currentIndex();
    if (index < 0 || index >= m_employees.size())
        return std::nullopt;
    return m_employees.at(index);
}

void EmployeeBox::chooseEmployee(int id)
{
    // An unknown id leaves the choice as it is; unlike setEmployees, this change emits the box's
    // signals.
    const int index = findData(id);
    if (index >= 0)
        setCurrentIndex(index);
}
