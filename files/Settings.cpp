#include "Settings.h"

#include "AtomicFile.h"
#include "Failure.h"
#include "ReadFile.h"
#include "WordFile.h"

#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

QString twipsNumberText(float value, QChar decimalPoint)
{
    if (!std::isfinite(value) || value == 0.0f)
        return QStringLiteral("0");
    // Fixed notation with the fewest digits that read back as the same float: whole values
    // get no fraction, 2340.5f gives "2340.5", 0.1f gives "0.1".
    // A separator outside Latin-1 has no single byte in the file; the point stands in.
    if (decimalPoint.unicode() > 0xff)
        decimalPoint = QLatin1Char('.');
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}

namespace {

// The power of ten of the first significant digit of a number in the form digits, point,
// digits, exponent (already checked), counted so that 1 to 9.99 give 1 and 0.1 to 0.999 give
// 0. Only its sign is used, for a number that overflows or underflows a float.
long long decimalMagnitude(const char* first, const char* last)
{
    const char* p = first;
    while (p < last && *p == '0')
        ++p;
    long long magnitude = 0;
    while (p < last && *p >= '0' && *p <= '9') {
        ++magnitude;
        ++p;
    }
    if (p < last && *p == '.') {
        ++p;
        if (magnitude == 0) {
            while (p < last && *p == '0') {
                --magnitude;
                ++p;
            }
        }
        while (p < last && *p >= '0' && *p <= '9')
            ++p;
    }
    if (p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        // Saturates: any exponent past a million settles the sign just the same.
        long long exponent = 0;
        for (; p < last; ++p)
            exponent = std::min(exponent * 10 + (*p - '0'), 1000000LL);
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude;
}

} // namespace

float leadingNumber(const QString& text)
{
    std::string number;
    number.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t')
            number.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x7f');
    }

    const auto isDigit = [&](std::size_t i) {
        return i < number.size() && number[i] >= '0' && number[i] <= '9';
    };
    std::size_t i = 0;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
        negative = number[i] == '-';
        ++i;
    }
    const std::size_t start = i;
    bool anyDigit = false;
    while (isDigit(i)) {
        ++i;
        anyDigit = true;
    }
    if (i < number.size() && number[i] == '.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return 0.0f;
    // An exponent counts only when digits follow its letter (and sign).
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < number.size() && (number[j] == '+' || number[j] == '-'))
            ++j;
        if (isDigit(j)) {
            while (isDigit(j))
                ++j;
            i = j;
        }
    }

    // Read straight into a float, rounded once to the nearest: by way of a double, a number
    // near a tie between two floats could round twice to the wrong one, and one just above
    // the largest float (its own shortest text, 3.4028235e38) would not round down to it.
    // What lies beyond a float is told apart by where its first significant digit stands.
    float single = 0.0f;
    const char* first = number.data() + start;
    const char* last = number.data() + i;
    const auto result = std::from_chars(first, last, single);
    if (result.ec == std::errc::result_out_of_range)
        single = decimalMagnitude(first, last) > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    else if (result.ec != std::errc())
        return 0.0f;
    return negative ? -single : single;
}

float usablePosition(float twips)
{
    if (std::isnan(twips))
        return 0.0f;
    return std::clamp(twips, -PositionLimitTwips, PositionLimitTwips);
}

namespace {

} // namespace

void applySettings(QIODevice& device, SettingsValues& values)
{
    for (const QString& field : readTextFields(device)) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? QString() : field.left(equals + 1);
        const QString value = equals < 0 ? field : field.mid(equals + 1);
        if (key == QLatin1String("Top="))
            values.Top = leadingNumber(value);
        else if (key == QLatin1String("Left="))
            values.Left = leadingNumber(value);
        else if (key == QLatin1String("Sanasto="))
            values.Sanasto = value;
        else if (key == QLatin1String("ExeDir="))
            values.ExeDir = value;
    }
}

bool storableInSettings(const QString& path)
{
    return !path.contains(QLatin1Char('\r')) && !path.contains(QLatin1Char('\n')) &&
           !path.contains(QLatin1Char('"'));
}

QByteArray settingsBytes(const SettingsValues& values, QChar decimalPoint)
{
    for (const QString* path : {&values.Sanasto, &values.ExeDir})
        if (!storableInSettings(*path))
            throw Failure(FailureCode::BadFileName, *path);

    // A comma would end the field early. A path that begins with a blank or a quote is quoted
    // too, so that its first character is plainly part of the path.
    const auto pathLine = [](const QString& key, const QString& path) {
        const QString line = key + path;
        const bool quoted = path.contains(QLatin1Char(',')) || path.startsWith(QLatin1Char(' ')) ||
                            path.startsWith(QLatin1Char('"'));
        return quoted ? QLatin1Char('"') + line + QLatin1Char('"') : line;
    };
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("[Main]") + crlf + QStringLiteral("Top=") +
                         twipsNumberText(values.Top, decimalPoint) + crlf +
                         QStringLiteral("Left=") + twipsNumberText(values.Left, decimalPoint) +
                         crlf + pathLine(QStringLiteral("Sanasto="), values.Sanasto) + crlf +
                         pathLine(QStringLiteral("ExeDir="), values.ExeDir) + crlf;

    // Windows-1252 as long as it can say every path, and as long as its bytes are not taken
    // for UTF-8 when read back (a path such as "Ã¤" would be); else the whole file is UTF-8,
    // which the reader knows by its multi-byte sequences.
    if (fitsWindows1252(text)) {
        QByteArray bytes = encodeWindows1252(text);
        Utf8Detector detector;
        detector.feed(bytes);
        if (!detector.isUtf8())
            return bytes;
    }
    return text.toUtf8();
}

void writeSettingsFile(const QString& path, const SettingsValues& values, QChar decimalPoint)
{
    // Everything that can fail without the file system fails before the file is touched.
    const QByteArray bytes = settingsBytes(values, decimalPoint);
    AtomicFile file(path, AtomicFile::Links::OwnLinksOnly);
    file.write(bytes.constData(), bytes.size());
    file.commit();
}

void readSettingsFile(const QString& path, SettingsValues& values)
{
    QFile file;
    openForReading(file, path);
    try {
        applySettings(file, values);
    } catch (const Failure& failure) {
        throw Failure(failure.code(), path);
    }
}
