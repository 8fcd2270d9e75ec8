#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The least work that gives each measured operation's result, written plainly.

// Windows-1252 bytes to text: one table look-up per byte.
QString floorDecode(const QByteArray& bytes);

// Read the file, decode it and split it at the line ends into words.
QStringList floorReadWords(const QString& path);

// The words in the editor's order: QCollator for Finnish (case-sensitive, punctuation kept),
// one sort key per word, sorted by key.
QStringList floorSortFinnish(const QStringList& words);
