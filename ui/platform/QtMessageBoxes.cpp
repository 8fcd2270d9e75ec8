/*
 * Shows modal message boxes: each call builds its own box, blocks in exec() until the user
 * answers, and keeps nothing between calls.
 */
#include "QtMessageBoxes.h"

#include "MessageTexts.h"
#include "ProgramNames.h"

#include <QAbstractButton>
#include <QMessageBox>

void QtMessageBoxes::inform(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    box.setWindowTitle(ProgramTitle);
    box.setIcon(QMessageBox::NoIcon);
    // A path in a message is shown as it is, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    // button() returns null until setStandardButtons() has created the button, so the text comes
    // after it.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

bool QtMessageBoxes::askToSave(QWidget* parent)
{
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Sanastoeditori"));
    box.setIcon(QMessageBox::Warning);
    box.setTextFormat(Qt::PlainText);
    box.setText(saveQuestionText());
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Kyllä"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Ei"));
    // Escape or closing the box gives No, the one button with the No role, so it returns false;
    // Enter takes the default, Yes.
    return box.exec() == QMessageBox::Yes;
}
