#pragma once

#include <QByteArray>
#include <QStringView>

#include <vector>

struct UCollator;

// The editor's order as ICU sort keys: Finnish collation (a-z, then å, ä, ö; a lower-case word
// before the same word capitalised), case-sensitive, punctuation kept, digits one at a time;
// the collator that Qt's QCollator sets up for QLocale(Finnish, Finland) with those options.
// Two words' keys compare, byte by byte, as the collator compares the words. A key ends with
// its one zero byte, so keys compare with strcmp.
//
// One collator serves one thread at a time: a background task makes its own.
class FinnishCollator {
public:
    FinnishCollator(); // throws Failure(InternalError) when ICU has no Finnish collation
    ~FinnishCollator();
    FinnishCollator(const FinnishCollator&) = delete;
    FinnishCollator& operator=(const FinnishCollator&) = delete;

    // Appends word's key, its zero byte included, to keys.
    void appendKey(QStringView word, std::vector<char>& keys) const;
    QByteArray key(QStringView word) const;

private:
    UCollator* m_collator = nullptr;
};
