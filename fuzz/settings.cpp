// applySettings over arbitrary bytes, the leading-number rule, the window edges it gives, and
// the number texts written back.
//
// Invariants:
//  - The values are those of an independent model: the fields of the field rule, split at the
//    first "=", the four keys compared exactly, later fields winning, Top and Left read by the
//    leading-number rule into the float nearest to the number (the C library's strtof of the
//    number's characters, blanks and tabs left out; 0 when there is none), bit for bit.
//  - usablePosition of every edge read, and of any float at all (the first bytes of the input
//    taken as floats: infinities, NaNs, subnormals), is finite, within ±PositionLimitTwips,
//    unchanged when already within, and converts to int without overflow (UBSan checks).
//  - twipsNumberText of any finite float: minus sign only, digits, no grouping, no separator
//    for a whole value, otherwise the fewest fraction digits that read back as the same float;
//    leadingNumber reads it back as that float; written with a decimal comma it reads back as
//    the whole part. A non-finite value is written "0".
//  - settingsBytes of the values read, with the edges made usable, read back gives the same
//    edges and the same paths, whole (a path with a comma is quoted, one beyond Windows-1252
//    makes the file UTF-8); a path with CR, LF or a double quote is refused.

#include "FuzzSupport.h"

#include "Failure.h"
#include "Settings.h"
#include "TextCodec.h"
#include "WordFile.h"

#include <QBuffer>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <locale.h>

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

float strtofC(const std::string& text)
{
    return strtof_l(text.c_str(), nullptr, cLocale());
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString floatText(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g (0x%08x)", static_cast<double>(value), [value] {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }());
    return QString::fromLatin1(buffer);
}

// The number at the start of text by the rule, worked out separately from the program's own
// reader: the characters that can form one are picked out and handed to strtof.
float modelNumber(const QString& text)
{
    std::string s;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        s.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '#');
    }
    const auto digit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.') {
        for (++i; digit(i); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0.0f;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (digit(j)) {
            while (digit(j))
                ++j;
            i = j;
        }
    }
    return strtofC(s.substr(0, i));
}

SettingsValues modelSettings(const QByteArray& bytes, SettingsValues values)
{
    for (const QString& field : modelFields(bytes)) {
        const qsizetype equals = field.indexOf(u'=');
        const QString key = equals < 0 ? QString() : field.left(equals + 1);
        const QString value = equals < 0 ? field : field.mid(equals + 1);
        if (key == QLatin1String("Top="))
            values.Top = modelNumber(value);
        else if (key == QLatin1String("Left="))
            values.Left = modelNumber(value);
        else if (key == QLatin1String("Sanasto="))
            values.Sanasto = value;
        else if (key == QLatin1String("ExeDir="))
            values.ExeDir = value;
    }
    return values;
}

void sameValues(const SettingsValues& read, const SettingsValues& expected, const char* how)
{
    const QString detail =
        QStringLiteral("%1: Top %2 vs %3, Left %4 vs %5, Sanasto %6 vs %7, "
                       "ExeDir %8 vs %9")
            .arg(QLatin1String(how), floatText(read.Top), floatText(expected.Top),
                 floatText(read.Left), floatText(expected.Left), visible(read.Sanasto),
                 visible(expected.Sanasto), visible(read.ExeDir), visible(expected.ExeDir));
    FUZZ_CHECK(sameBits(read.Top, expected.Top) && sameBits(read.Left, expected.Left) &&
                   read.Sanasto == expected.Sanasto && read.ExeDir == expected.ExeDir,
               detail);
}

void positionIsUsable(float twips)
{
    const float usable = usablePosition(twips);
    const QString detail = floatText(twips) + QStringLiteral(" -> ") + floatText(usable);
    FUZZ_CHECK(std::isfinite(usable), detail);
    FUZZ_CHECK(std::fabs(usable) <= PositionLimitTwips, detail);
    if (std::isnan(twips))
        FUZZ_CHECK(usable == 0.0f, detail);
    else if (std::fabs(twips) <= PositionLimitTwips)
        FUZZ_CHECK(sameBits(usable, twips), detail);
    else
        FUZZ_CHECK(usable == std::copysign(PositionLimitTwips, twips), detail);
    // What a window does with an edge: whole twips, then pixels at a high DPI.
    volatile int whole = static_cast<int>(usable);
    volatile int pixels = static_cast<int>(static_cast<double>(usable) * 1200.0 / 1440.0);
    (void)whole;
    (void)pixels;
}

// The shortest-fraction rule: with one fraction digit fewer, neither the value cut there nor
// the next number up of that many digits reads back as the value.
void fewestDigits(float value, const std::string& text)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return;
    const std::size_t fraction = text.size() - point - 1;
    const QString detail = QString::fromStdString(text) + QLatin1Char(' ') + floatText(value);
    FUZZ_CHECK(text.back() != '0', detail);

    char exact[256];
    std::snprintf(exact, sizeof exact, "%.160f", std::fabs(static_cast<double>(value)));
    std::string whole(exact, std::strchr(exact, '.'));
    std::string digits = whole + std::string(std::strchr(exact, '.') + 1, fraction - 1);
    const std::size_t wholeDigits = whole.size();
    const std::string sign = value < 0 ? "-" : "";
    const auto asNumber = [&](const std::string& all, std::size_t intDigits) {
        std::string s = sign + all.substr(0, intDigits);
        if (all.size() > intDigits)
            s += "." + all.substr(intDigits);
        return s;
    };
    const std::string down = asNumber(digits, wholeDigits);
    std::string upDigits = digits;
    std::size_t intDigits = wholeDigits;
    std::size_t k = upDigits.size();
    while (k > 0 && upDigits[k - 1] == '9')
        upDigits[--k] = '0';
    if (k == 0) {
        upDigits.insert(upDigits.begin(), '1');
        ++intDigits;
    } else {
        ++upDigits[k - 1];
    }
    const std::string up = asNumber(upDigits, intDigits);
    FUZZ_CHECK(!sameBits(strtofC(down), value),
               detail + QStringLiteral(" also as ") + QString::fromStdString(down));
    FUZZ_CHECK(!sameBits(strtofC(up), value),
               detail + QStringLiteral(" also as ") + QString::fromStdString(up));
}

void numberTextReadsBack(float value)
{
    const QString text = twipsNumberText(value, u'.');
    const QString detail = visible(text) + QLatin1Char(' ') + floatText(value);
    if (!std::isfinite(value) || value == 0.0f) {
        FUZZ_CHECK(text == QLatin1String("0"), detail);
        return;
    }
    const std::string s = text.toStdString();
    std::size_t i = s[0] == '-' ? 1 : 0;
    FUZZ_CHECK((s[0] == '-') == (value < 0), detail);
    const std::size_t intStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    FUZZ_CHECK(i > intStart && (s[intStart] != '0' || i == intStart + 1), detail);
    if (i < s.size()) {
        FUZZ_CHECK(s[i] == '.', detail);
        const std::size_t fractionStart = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        FUZZ_CHECK(i > fractionStart && i == s.size(), detail);
    }
    FUZZ_CHECK(sameBits(leadingNumber(text), value), detail);
    fewestDigits(value, s);

    // With a decimal comma the rule reads up to the comma: the whole part, sign kept.
    const QString commaText = twipsNumberText(value, u',');
    FUZZ_CHECK(commaText == QString(text).replace(u'.', u','), visible(commaText));
    FUZZ_CHECK(leadingNumber(commaText) == std::trunc(value),
               visible(commaText) + QStringLiteral(" read as ") +
                   floatText(leadingNumber(commaText)));
}

// Written with the edges made usable and read back: as the model reads the bytes written,
// and the very values in exactly five lines (a whole part only, with a decimal comma, so -0.5
// comes back as -0; a zero is written "0", without its sign). A path with CR, LF or a double
// quote is refused with code 52 before anything is written; every other path, commas and
// characters beyond Windows-1252 included, reads back whole.
void writtenReadsBack(SettingsValues values, QChar decimalPoint)
{
    values.Top = usablePosition(values.Top);
    values.Left = usablePosition(values.Left);
    if (!storableInSettings(values.Sanasto) || !storableInSettings(values.ExeDir)) {
        bool refused = false;
        try {
            settingsBytes(values, decimalPoint);
        } catch (const Failure& failure) {
            refused = failure.code() == FailureCode::BadFileName;
        }
        FUZZ_CHECK(refused, visible(values.Sanasto) + QLatin1Char(' ') + visible(values.ExeDir));
        return;
    }
    const QByteArray bytes = settingsBytes(values, decimalPoint);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    SettingsValues read;
    applySettings(buffer, read);
    const char* how = decimalPoint == u'.' ? "written, point" : "written, comma";
    sameValues(read, modelSettings(bytes, SettingsValues()), how);

    FUZZ_CHECK(bytes.count("\r\n") == 5 && bytes.endsWith("\r\n") && bytes.count('\r') == 5 &&
                   bytes.count('\n') == 5,
               visible(decodeText(bytes)));
    const auto expectedEdge = [decimalPoint](float edge) {
        if (edge == 0.0f)
            return 0.0f;
        return decimalPoint == u'.' ? edge : std::trunc(edge);
    };
    SettingsValues expected = values;
    expected.Top = expectedEdge(values.Top);
    expected.Left = expectedEdge(values.Left);
    sameValues(read, expected, how);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzGuard([&] {
        const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        const SettingsValues before{11, 22, QStringLiteral("vanha.sto"), QStringLiteral("/vanha/")};
        const SettingsValues expected = modelSettings(bytes, before);

        SettingsValues whole = before;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        applySettings(buffer, whole);
        sameValues(whole, expected, "whole");

        SettingsValues pieces = before;
        PieceDevice device(bytes, 1 + bytes.size() % 7);
        applySettings(device, pieces);
        sameValues(pieces, expected, "in pieces");

        for (const float edge : {whole.Top, whole.Left}) {
            positionIsUsable(edge);
            numberTextReadsBack(edge);
            numberTextReadsBack(usablePosition(edge));
        }
        // Any float at all, from the input's first bytes.
        for (std::size_t at = 0; at + sizeof(float) <= std::min<std::size_t>(size, 32);
             at += sizeof(float)) {
            float value;
            std::memcpy(&value, data + at, sizeof value);
            positionIsUsable(value);
            numberTextReadsBack(value);
        }

        writtenReadsBack(whole, u'.');
        writtenReadsBack(whole, u',');
        // Paths as the program may hold them from elsewhere (a file dialog, the editor): any
        // characters at all, line ends and commas included.
        const QString text = decodeWindows1252(bytes);
        writtenReadsBack(
            {whole.Top, whole.Left, text.left(text.size() / 2), text.mid(text.size() / 2)}, u'.');
    });
}
