#pragma once

#include <QString>

#include <optional>

class QWidget;

// What the window asks and tells the employee beyond its own fields: where to save a file, a
// failure, a confirmation, a PIN. The program uses Qt's boxes; a test answers itself.
class MeinePrompts
{
public:
    virtual ~MeinePrompts() = default;

    // A path, or nothing when the employee cancels.
    virtual std::optional<QString> saveFile(QWidget *parent, const QString &title,
                                            const QString &suggested, const QString &filter)
        = 0;
    virtual void error(QWidget *parent, const QString &text) = 0;
    virtual void information(QWidget *parent, const QString &text) = 0;
    // A PIN typed hidden; nothing when cancelled.
    virtual std::optional<QString> pin(QWidget *parent, const QString &label) = 0;
};

// The real boxes, titled "Zeiterfassung – Meine Zeiten".
class QtMeinePrompts : public MeinePrompts
{
public:
    std::optional<QString> saveFile(QWidget *parent, const QString &title, const QString &suggested,
                                    const QString &filter) override;
    void error(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
    std::optional<QString> pin(QWidget *parent, const QString &label) override;

    static QString title();
};
