/*
 * Builds the Finnish messages for a failed start and for settings that could not be written at
 * exit. Both public functions join the path concerned with codeText(), which adds reasonText()'s
 * wording and the number; checkLine() closes a vocabulary message with the place to look. Nothing
 * is kept between calls, so the texts depend on the arguments alone.
 */
#include "FailureTexts.h"

#include "Failure.h"

namespace {

// An empty result means that the code has no wording here; codeText() then shows the number alone,
// so the message stays complete.
QString reasonText(int code)
{
    switch (code) {
    case FailureCode::BadFileName:
        return QStringLiteral("polussa on merkkejä, joita Windows-1252-merkistössä ei ole");
    case FailureCode::FileNotFound:
        return QStringLiteral("tiedostoa ei löydy");
    case FailureCode::DeviceIO:
        return QStringLiteral("luku- tai kirjoitusvirhe");
    case FailureCode::DiskFull:
        return QStringLiteral("levy on täynnä");
    case FailureCode::PermissionDenied:
        return QStringLiteral("käyttöoikeus puuttuu");
    case FailureCode::PathNotFound:
        return QStringLiteral("hakemistoa ei löydy");
    case FailureCode::ForeignLink:
        return QStringLiteral("se on toisen käyttäjän symbolinen linkki, jota ei seurata");
    default:
        return {};
    }
}

// " (reason, virhekoodi N)" or " (virhekoodi N)".
QString codeText(const Failure& failure)
{
    const QString reason = reasonText(failure.code());
    const QString code = QStringLiteral("virhekoodi %1").arg(failure.code());
    // Begins with a space and has no full stop: callers append it straight after a word and end
    // the sentence themselves. Code 52 gives the BadFileName reason, then ", virhekoodi 52", all
    // in one pair of brackets.
    return QStringLiteral(" (") + (reason.isEmpty() ? code : reason + QStringLiteral(", ") + code) +
           QStringLiteral(")");
}

QString checkLine(const QString& settingsPath)
{
    return QStringLiteral(" Tarkista asetustiedoston ") + settingsPath +
           QStringLiteral(" rivi Sanasto=.");
}

} // namespace

QString startUpFailureText(StartUpStage stage, const Failure& failure, const QString& settingsPath,
                           const QString& vocabularyPath)
{
    switch (stage) {
    case StartUpStage::CreatingSettings:
        return QStringLiteral("Asetustiedostoa ") + settingsPath +
               QStringLiteral(" ei voitu luoda") + codeText(failure) + QStringLiteral(".");
    case StartUpStage::ReadingSettings:
        return QStringLiteral("Asetustiedostoa ") + settingsPath +
               QStringLiteral(" ei voitu lukea") + codeText(failure) + QStringLiteral(".");
    case StartUpStage::LoadingVocabulary:
        // Tested before the failure's code, since each sentence further down would have a gap
        // where the path belongs.
        if (vocabularyPath.isEmpty())
            return QStringLiteral("Asetustiedoston ") + settingsPath +
                   QStringLiteral(" rivillä Sanasto= ei ole sanaston nimeä. Korjaa rivi tai "
                                  "poista asetustiedosto, niin seuraava käynnistys luo sen "
                                  "uudelleen oletussanastolla.");
        // The sentence itself says that the file is missing, so the reason and number from
        // codeText() are left out.
        if (failure.code() == FailureCode::FileNotFound)
            return QStringLiteral("Sanastoa ") + vocabularyPath + QStringLiteral(" ei löydy.") +
                   checkLine(settingsPath);
        return QStringLiteral("Sanastoa ") + vocabularyPath + QStringLiteral(" ei voitu lukea") +
               codeText(failure) + QStringLiteral(".") + checkLine(settingsPath);
    case StartUpStage::Other:
        break;
    }
    // Reached for a failure outside the steps that concern a file: no path can be blamed, and the
    // failure's own message has to do.
    return failure.message();
}

QString exitFailureText(const Failure& failure, const QString& settingsPath,
                        const QString& unencodable)
{
    const QString head = QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon ") + settingsPath;
    // Both conditions are needed: without the offending text, as when RunEnd::writeSettings()
    // calls this, BadFileName takes the general form below and still gets its reason from
    // codeText().
    if (failure.code() == FailureCode::BadFileName && !unencodable.isEmpty())
        return head + QStringLiteral(": polkua ") + unencodable +
               QStringLiteral(" ei voi kirjoittaa Windows-1252-merkistöllä.");
    return head + codeText(failure) + QStringLiteral(".");
}
