#include "MessageTexts.h"

#include "Failure.h"

namespace {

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
    default:
        return {};
    }
}

// " (reason, virhekoodi N)" or " (virhekoodi N)".
QString codeText(const Failure& failure)
{
    const QString reason = reasonText(failure.code());
    const QString code = QStringLiteral("virhekoodi %1").arg(failure.code());
    return QStringLiteral(" (") + (reason.isEmpty() ? code : reason + QStringLiteral(", ") + code) +
           QStringLiteral(")");
}

QString checkLine(const QString& settingsPath)
{
    return QStringLiteral(" Tarkista asetustiedoston ") + settingsPath +
           QStringLiteral(" rivi Sanasto=.");
}

} // namespace

QString failureText(int code, const QString& path)
{
    if (code == FailureCode::FileNotFound)
        return QStringLiteral("Tiedostoa ") + path + QStringLiteral(" ei löydy.");
    return QStringLiteral("Tapahtui virhe. Virhekoodi on ") + QString::number(code);
}

// Failure's own text is one of the messages, so it is kept here with them.
QString Failure::message() const
{
    return failureText(m_code, m_path);
}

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
        if (vocabularyPath.isEmpty())
            return QStringLiteral("Asetustiedoston ") + settingsPath +
                   QStringLiteral(" rivillä Sanasto= ei ole sanaston nimeä. Korjaa rivi tai "
                                  "poista asetustiedosto, niin seuraava käynnistys luo sen "
                                  "uudelleen oletussanastolla.");
        if (failure.code() == FailureCode::FileNotFound)
            return QStringLiteral("Sanastoa ") + vocabularyPath + QStringLiteral(" ei löydy.") +
                   checkLine(settingsPath);
        return QStringLiteral("Sanastoa ") + vocabularyPath + QStringLiteral(" ei voitu lukea") +
               codeText(failure) + QStringLiteral(".") + checkLine(settingsPath);
    case StartUpStage::Other:
        break;
    }
    return failure.message();
}

QString unstorableFolderText(const QString& folder)
{
    return QStringLiteral("Peliä ei voi käynnistää kansiosta \u201d") + folder +
           QStringLiteral("\u201d: kansion nimessä on rivinvaihto tai lainausmerkki (\"), eikä "
                          "asetustiedostoon voi tallentaa sellaista polkua. Siirrä peli "
                          "kansioon, jonka nimessä näitä merkkejä ei ole.");
}

QString exitFailureText(const Failure& failure, const QString& settingsPath)
{
    const QString head = QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon ") + settingsPath;
    // Code 52 with a path: the settings file cannot hold that path (a line end or a quote).
    if (failure.code() == FailureCode::BadFileName && !failure.path().isEmpty())
        return head + QStringLiteral(": polkua \u201d") + failure.path() +
               QStringLiteral("\u201d ei voi tallentaa, koska siinä on rivinvaihto tai "
                              "lainausmerkki (\").");
    return head + codeText(failure) + QStringLiteral(".");
}

QString unstorableVocabularyText(const QString& path)
{
    return QStringLiteral("Sanastoa ") + path +
           QStringLiteral(" ei voi ottaa käyttöön: sen polussa on rivinvaihto tai lainausmerkki "
                          "(\"), eikä asetuksiin voi tallentaa sellaista polkua.");
}

QString notLettersText()
{
    return QStringLiteral("Sanassa saa olla vain kirjaimia.");
}

QString duplicateWordText()
{
    return QStringLiteral("Sana löytyy jo sanastosta.");
}

QString wordsLeftOutText(qsizetype listSize, int capacity, qsizetype leftOut)
{
    const QString tail = leftOut == 1 ? QStringLiteral("1 sana jäi pois.")
                                      : QStringLiteral("%1 sanaa jäi pois.").arg(leftOut);
    return QStringLiteral("Sanastossa on %1 sanaa; peliin mahtuu %2. ")
               .arg(listSize)
               .arg(capacity) +
           tail;
}

QString saveQuestionText()
{
    return QStringLiteral("Sanasto ei ole tallennettu, haluatko tallentaa sen nyt?");
}

QString replaceQuestionText(const QString& fileName)
{
    return QStringLiteral("Tiedosto %1 on jo olemassa.\nKorvataanko se?").arg(fileName);
}

QString standardErrorLine(const QString& text)
{
    return QStringLiteral("jorvaste95: ") + text + QLatin1Char('\n');
}

QString standardOutputFailureText()
{
    return QStringLiteral("vakiotulosteeseen ei voitu kirjoittaa");
}
