#pragma once

#include <QString>

class QFile;

// Opens file (not yet open) on path for reading, unbuffered. Only a regular file is read:
// a folder, a FIFO or a device fails with PathFileAccess (75) instead of blocking on a FIFO
// with no writer or reading /dev/zero without end. A symbolic link counts as what it names.
// Throws Failure (53 missing, 70 no permission, 75 anything else).
void openForReading(QFile& file, const QString& path);
