#pragma once

#include <QString>

class Failure;

// Which start-up step failed, so that the message can say what the user should look at.
enum class StartUpStage { CreatingSettings, ReadingSettings, LoadingVocabulary, Other };

// The message shown when start-up fails: what failed, the path concerned and, for the
// vocabulary, the settings file whose "Sanasto=" line names it.
QString startUpFailureText(StartUpStage stage, const Failure& failure, const QString& settingsPath,
                           const QString& vocabularyPath);

// The message shown when the exit step cannot write the settings file. For a failure to
// encode a path (code 52) unencodable names the text that has no Windows-1252 form.
QString exitFailureText(const Failure& failure, const QString& settingsPath,
                        const QString& unencodable = {});
