/*
 * Declares the prompts that show real modal Qt boxes. Callers reach them only through
 * BueroPrompts, so another implementation of those virtual methods can take their place.
 */
#pragma once

#include "officewindow/BueroPrompts.h"

// The real boxes: QMessageBox, the sign-in dialog, QFileDialog.
class QtPrompts : public BueroPrompts
{
public:
    void error(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
    std::optional<OfficeLogin> officeLogin(QWidget *parent, const QString &database,
                                           const QString &role, const QString &problem) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                         const QString &filter) override;
};
