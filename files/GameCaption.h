#pragma once

#include <QString>

// Where the name in the game window's caption comes from; each names the vocabulary its own way.
enum class CaptionSource {
    // VocabularyPath at start-up: the default vocabulary (a path ending in "jorva95.dic") gives
    // the title alone, any other the text after the path's last "/", as stored.
    StartUpPath,
    // The file title the New vocabulary dialog returned: lower-cased, blanks stripped at both
    // ends.
    OpenedFile,
    // The editor's caption head at a hand-over, as it stands: for a caption the editor built it
    // ends in the blank before its dash.
    EditorList,
};

// The game window's caption for the vocabulary in play: its name followed by " - Jorvaste 95",
// or "Jorvaste 95" alone for the default vocabulary at start-up.
QString gameCaption(CaptionSource source, const QString& name);
