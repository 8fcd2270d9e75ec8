#include "EditorWindow.h"

EditorWindow::EditorWindow(RunData&, const Platform&, EditorHost&, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form2"));
}

EditorWindow* EditorWindow::openOver(RunData&, const Platform&, EditorHost&)
{
    return nullptr;
}
