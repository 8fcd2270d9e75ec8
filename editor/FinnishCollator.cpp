#include "FinnishCollator.h"

#include "Failure.h"

#include <unicode/ucol.h>

#include <array>

namespace {

// Room for the key of any usual word; a longer one is made again at its length.
constexpr int KeyRoom = 256;

int sortKey(const UCollator* collator, QStringView word, char* into, int room)
{
    return ucol_getSortKey(collator, reinterpret_cast<const UChar*>(word.utf16()),
                           static_cast<int32_t>(word.size()), reinterpret_cast<uint8_t*>(into),
                           room);
}

} // namespace

FinnishCollator::FinnishCollator()
{
    UErrorCode status = U_ZERO_ERROR;
    m_collator = ucol_open("fi_FI", &status);
    // Tertiary strength tells case apart; letters that compose are compared composed; a hyphen
    // or a blank weighs like a letter; "10" is "1" then "0".
    ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &status);
    ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status)) {
        ucol_close(m_collator);
        throw Failure(FailureCode::InternalError);
    }
}

FinnishCollator::~FinnishCollator()
{
    ucol_close(m_collator);
}

void FinnishCollator::appendKey(QStringView word, std::vector<char>& keys) const
{
    std::array<char, KeyRoom> room;
    const int length = sortKey(m_collator, word, room.data(), KeyRoom);
    if (length <= KeyRoom) {
        keys.insert(keys.end(), room.data(), room.data() + length);
        return;
    }
    const std::size_t at = keys.size();
    keys.resize(at + static_cast<std::size_t>(length));
    sortKey(m_collator, word, keys.data() + at, length);
}

QByteArray FinnishCollator::key(QStringView word) const
{
    std::vector<char> bytes;
    appendKey(word, bytes);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
