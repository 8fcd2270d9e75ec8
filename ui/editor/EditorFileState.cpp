/*
 * Keeps the editor's caption and reads the file's name back from it: the show functions append a
 * tail that holds a dash, and CaptionHead() takes what stands before the first dash.
 */
#include "EditorFileState.h"

#include "EditorText.h"
#include "FileDialog.h"
#include "Paths.h"

using EditorText::CaptionTail;

const QString EditorFileState::UnnamedCaption = QStringLiteral("omasana.sto - Sanastoeditori");

QString EditorFileState::CaptionHead() const
{
    const qsizetype dash = m_caption.indexOf(QLatin1Char('-'));
    return dash < 0 ? m_caption : m_caption.left(dash);
}

void EditorFileState::startUnnamed()
{
    EditorNamed = 0;
    m_caption = UnnamedCaption;
}

void EditorFileState::takeName(const FileDialog& dialog)
{
    EditorFileTitle = dialog.FileTitle;
    EditorFilePath = dialog.FileName;
}

bool EditorFileState::saveAsksForName(const FileDialog& dialog) const
{
    // The starting caption gives the head "omasana.sto " with a trailing blank, which has to go
    // before the comparison. Once EditorNamed is 1, that name alone no longer makes Save ask.
    const QString head = stripBlanks(CaptionHead()).toLower();
    return (head == QLatin1String("omasana.sto") && EditorNamed == 0) || dialog.FileName.isEmpty();
}

void EditorFileState::showSavedName()
{
    m_caption = EditorFileTitle.toLower() + CaptionTail;
}

void EditorFileState::showOwnName()
{
    m_caption = EditorFileTitle + CaptionTail;
}

QString EditorFileState::rememberedName() const
{
    return stripBlanks(CaptionHead());
}

void EditorFileState::showName(const QString& name)
{
    m_caption = name + CaptionTail;
}

QString EditorFileState::gameCaption() const
{
    return CaptionHead() + QStringLiteral(" - Jorvaste 95");
}
