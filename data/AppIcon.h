#pragma once

#include <QIcon>

// The program's icon in every size it is shipped in, 16 to 256 pixels: the pictures under
// :/icons/. A window that carries it hands all of them to the window manager, so docks and
// task switchers pick a sharp one instead of scaling the 32-pixel picture. Once the application
// has an icon (the program gives it this one first), that icon is returned, shared.
QIcon appIcon();
