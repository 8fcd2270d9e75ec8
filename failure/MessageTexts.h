#pragma once

#include <QString>

class Failure;

// Every message the program shows the user, in one place: the texts of its message boxes, of
// its refusals and questions, and the lines it writes on standard error. A text is found here
// by the situation it is shown in and, for a failure, by its code (FailureCode). Windows,
// cores and start-up steps show these texts and write none of their own. The answers to
// --help and --version are the command line's own (app/CommandLine).

// --- Any command, and the last resort of start-up and the exit step -------------------------

// A failure as a command reports it: for 53 (FileNotFound) "Tiedostoa <path> ei löydy.", for
// any other code "Tapahtui virhe. Virhekoodi on <code>". 32755 (DialogCancelled) and 18
// (ExitRequested) are never shown.
QString failureText(int code, const QString& path);

// --- Start-up ----------------------------------------------------------------------------------

// Which start-up step failed, so that the message can say what the user should look at.
enum class StartUpStage { CreatingSettings, ReadingSettings, LoadingVocabulary, Other };

// Start-up failed: what failed, the path concerned and, for the vocabulary, the settings file
// whose "Sanasto=" line names it. For Other, the failure's own text.
QString startUpFailureText(StartUpStage stage, const Failure& failure, const QString& settingsPath,
                           const QString& vocabularyPath);

// Start-up refused a start folder whose path the settings file cannot hold (a CR, LF or
// double quote in it), naming the folder.
QString unstorableFolderText(const QString& folder);

// --- The exit step -----------------------------------------------------------------------------

// The settings file could not be written at exit. A path that the file cannot hold (code 52
// with that path) is named; any other failure gives its reason and code. The same text serves
// the message box and, where no box can be shown, standard error (standardErrorLine).
QString exitFailureText(const Failure& failure, const QString& settingsPath);

// --- The game window's New vocabulary ----------------------------------------------------------

// The chosen vocabulary's path cannot be stored in the settings (a line end or a double quote).
QString unstorableVocabularyText(const QString& path);

// --- The editor --------------------------------------------------------------------------------

// Add refused a word with a character that is not a letter.
QString notLettersText();
// Add found the word in the list already.
QString duplicateWordText();
// The hand-over of listSize words left out leftOut of them: the word table holds capacity.
QString wordsLeftOutText(qsizetype listSize, int capacity, qsizetype leftOut);
// The one question: unsaved words, save them now? (titled "Sanastoeditori", Yes and No).
QString saveQuestionText();

// --- The Save dialog ---------------------------------------------------------------------------

// The chosen file exists: replace it? fileName is the name without its folder.
QString replaceQuestionText(const QString& fileName);

// --- Standard error ----------------------------------------------------------------------------

// A line on standard error: "jorvaste95: " + text + a line end.
QString standardErrorLine(const QString& text);

// --help or --version could not write its answer to standard output.
QString standardOutputFailureText();
