/*
 * Parses sign, base prefix and digits by hand so each base gets its own range, then wraps the
 * magnitude to 32 bits.
 */
#include "IniInteger.h"

bool TryIniStrToInt(const std::string& text, int32_t& value)
{
    size_t position = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        position = 1;
    int base = 10;
    if (position < text.size() && text[position] == '$') {
        base = 16;
        position += 1;
    } else if (text.size() - position > 2 && text[position] == '0'
               && (text[position + 1] == 'x' || text[position + 1] == 'X')) {
        base = 16;
        position += 2;
    }
    if (position == text.size())
        return false;
    // Decimal reaches 2^31 only for a negative number; hexadecimal fills all 32 bits.
    const uint64_t limit = base == 16 ? UINT64_C(0xFFFFFFFF) : negative ? UINT64_C(2147483648) : UINT64_C(2147483647);
    uint64_t magnitude = 0;
    for (; position < text.size(); ++position) {
        const int digit = DigitValue(text[position], base);
        if (digit < 0)
            return false;
        magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        // Checked after every digit, so the 64-bit magnitude never exceeds limit times 16 plus 15
        // and cannot overflow.
        if (magnitude > limit)
            return false;
    }
    const uint32_t bits = static_cast<uint32_t>(magnitude);
    // Negation is unsigned: "-$80000000" gives bits 0x80000000, and 0 minus that is 0x80000000,
    // which is INT32_MIN. Likewise "$FFFFFFFF" gives -1.
    value = static_cast<int32_t>(negative ? 0u - bits : bits);
    return true;
}

int32_t IniStrToIntDef(const std::string& text, int32_t defaultValue)
{
    int32_t value = defaultValue;
    return TryIniStrToInt(text, value) ? value : defaultValue;
}
