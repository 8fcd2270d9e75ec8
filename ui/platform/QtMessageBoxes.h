#pragma once

#include "MessageBoxes.h"

// The program's message boxes on QMessageBox, with Finnish button texts whatever translation
// Qt has loaded.
class QtMessageBoxes : public MessageBoxes {
public:
    void inform(QWidget* parent, const QString& text) override;
    bool askToSave(QWidget* parent) override;
};
