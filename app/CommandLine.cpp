/*
 * Turns the raw argument vector into a finished answer or a go-ahead for the game. answer()
 * decodes the arguments, has parse() classify them, takes the matching text from helpText() or
 * versionText() and writes it to standard output. Play is the one result that writes nothing and
 * gives no exit status, which leaves the caller to start the game.
 */
#include "CommandLine.h"

#include "MessageTexts.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

namespace CommandLine {

Request parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-help" is --help, as "-h" is; a cluster such as "-hv" is one unknown option.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    // Unknown options and stray values are errors to the parser, and ignored here: it still
    // tells which known options it met.
    parser.parse(arguments);
    // Help is tested first, so "--version --help" prints the help text alone, in whichever order
    // the two are given.
    if (parser.isSet(help))
        return Request::Help;
    if (parser.isSet(version))
        return Request::Version;
    return Request::Play;
}

QString helpText()
{
    return QStringLiteral(
        "Käyttö: jorvaste95 [--help | --version]\n"
        "\n"
        "Jorvaste 95 on suomenkielinen hirsipuupeli, jossa on oma sanastoeditori.\n"
        "Peli käynnistetään ilman argumentteja; muut argumentit jätetään huomiotta.\n"
        "\n"
        "  -h, --help     näytä tämä ohje ja lopeta\n"
        "  -v, --version  näytä versio ja lopeta\n"
        "\n"
        "Peli lukee asetuksensa (jorva95.ini), sanastonsa (jorva95.dic) ja äänensä\n"
        "(jrvasnd1.wav … jrvasnd5.wav) kansiosta, jossa se käynnistetään, ja kirjoittaa\n"
        "asetukset sinne lopettaessaan. Komento jorvaste95 käynnistää sen pelaajan\n"
        "omassa pelikansiossa ${XDG_DATA_HOME:-~/.local/share}/jorvaste95. Äänet saa\n"
        "pois poistamalla pelikansiosta sen viisi äänitiedostoa.\n"
        "\n"
        "Lisätietoja: man jorvaste95\n");
}

QString versionText()
{
    // JORVASTE_VERSION has to be a string literal: it is joined to its neighbours at compile time,
    // inside the single literal that QStringLiteral needs.
    return QStringLiteral("Jorvaste 95 " JORVASTE_VERSION "\n"
                          "Copyright © 2026 The Jorvaste 95 developers\n"
                          "Lisenssi GPL-3.0-or-later: GNU GPL, versio 3 tai myöhempi\n"
                          "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
                          "Tämä on vapaa ohjelma: sitä saa muuttaa ja levittää edelleen.\n"
                          "Sillä ei ole takuuta lain sallimissa rajoissa.\n");
}

std::optional<int> answer(int argc, char** argv)
{
    QStringList arguments;
    // Starts at 0 because the parser takes the first entry for the program's name and skips it;
    // without it the first real argument would go unseen.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    QString text;
    switch (parse(arguments)) {
    case Request::Play:
        return std::nullopt;
    case Request::Help:
        text = helpText();
        break;
    case Request::Version:
        text = versionText();
        break;
    }
    const QByteArray bytes = text.toUtf8();
    // The count written is not looked at here: a failed write leaves the stream's error flag set
    // for ferror below, and fflush reports what fails only when the buffer is emptied.
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    // A help text that never reached its reader (a full disk, a closed pipe) is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs(standardErrorLine(standardOutputFailureText()).toUtf8().constData(), stderr);
        return 1;
    }
    return 0;
}

} // namespace CommandLine
