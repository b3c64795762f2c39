/*
 * Parses a textual form design into a tree of TDesignObject. TDesignReader is a recursive-descent
 * parser that keeps a position and a line counter for messages. It reads "object Name: Class"
 * blocks of properties and nested objects up to "end". Strings are built from quoted UTF-8 parts
 * and #n codes as UTF-16, then converted by AnsiFromUtf16. The Design* helpers read a typed value
 * from a property and raise EReadError naming the property when the kind or value does not fit.
 */
#include "FormDesign.h"

#include <cstdint>

#include "AsciiText.h"
#include "Encoding.h"
#include "Exceptions.h"

namespace {
// Deeper nesting than any window needs; the limit keeps hostile text off the stack's end.
constexpr int MaxDepth = 64;

bool IsLetter(char c)
{
    // The underscore counts as a letter, so names may start with it.
    return IsAsciiLetter(c) || c == '_';
}

// The length of the UTF-8 sequence that lead starts; 0 for a byte that starts none.
int SequenceLength(unsigned char lead)
{
    // For example, 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives 4. Continuation bytes
    // 0x80 to 0xBF and bytes from 0xF8 up give 0.
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Appends the UTF-16 code units of UTF-8 bytes; a malformed sequence reads as '?'.
void AppendUtf8(const std::string& bytes, std::u16string& out)
{
    // Only one byte is skipped after an error, so each following byte is tried again as a lead.
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const int length = SequenceLength(lead);
        // The lead byte of a longer sequence carries 7 - length bits.
        uint32_t code = length == 1 ? lead : (lead & (0x7Fu >> length));
        // The sequence must fit within the bytes and every following byte must have the form
        // 10xxxxxx.
        bool valid = length != 0 && i + static_cast<size_t>(length) <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3Fu);
        }
        static const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // This rejects overlong forms (C0 80 decodes to 0, below 0x80), values beyond U+10FFFF and
        // surrogate values. A length of 0 is caught by valid being false.
        if (!valid || code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
            out += u'?';
            ++i;
            continue;
        }
        // Supplementary characters become a surrogate pair. For U+1F600, code becomes 0xF600,
        // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += static_cast<size_t>(length);
    }
}

class TDesignReader {
public:
    explicit TDesignReader(const std::string& text) : FText(text) {}

    TDesignObject ReadRoot()
    {
        // The root must be a single object; anything but blanks after its end fails.
        TDesignObject root = ReadObject(0);
        SkipBlanks();
        if (FPos < FText.size())
            Fail("text after the last end");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw EReadError(Format("Line %d: %s", FLine, message.c_str()));
    }

    void SkipBlanks()
    {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n')
                ++FLine;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++FPos;
        }
    }

    bool AtEnd() { SkipBlanks(); return FPos >= FText.size(); }
    // At the end of the text Peek gives '\0', which matches no character a caller expects.
    char Peek() { SkipBlanks(); return FPos < FText.size() ? FText[FPos] : '\0'; }

    void Expect(char c, const char* what)
    {
        if (Peek() != c)
            Fail(Format("%s expected", what));
        ++FPos;
    }

    // A name, with dots when dotted is true ("Font.Height").
    std::string ReadName(bool dotted, const char* what)
    {
        SkipBlanks();
        const size_t start = FPos;
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            // Digits and dots are allowed only after the first character, and a dot only after a
            // non-dot. "Font.Height" passes; "1a", "a..b" and "a." fail.
            if (IsLetter(c) || (FPos > start && (IsAsciiDigit(c) || (dotted && c == '.' && FText[FPos - 1] != '.'))))
                ++FPos;
            else
                break;
        }
        if (FPos == start || FText[FPos - 1] == '.')
            Fail(Format("%s expected", what));
        return FText.substr(start, FPos - start);
    }

    TDesignObject ReadObject(int depth)
    {
        // depth grows by one for each nested object, so at most MaxDepth levels below the root are
        // read.
        if (depth > MaxDepth)
            Fail("objects nested too deeply");
        SkipBlanks();
        TDesignObject object;
        object.Line = FLine;
        // "object" and "end" are compared case-insensitively.
        if (!SameTextAscii(ReadName(false, "object"), "object"))
            Fail("object expected");
        object.Name = ReadName(false, "object name");
        Expect(':', "':' after the object name");
        object.ClassName = ReadName(false, "class name");
        for (;;) {
            if (AtEnd())
                Fail(Format("end of %s expected", object.Name.c_str()));
            // The position and line are saved so a nested "object" can be re-read from its first
            // word by the recursive call.
            const size_t mark = FPos;
            const int line = FLine;
            const std::string word = ReadName(true, "property, object or end");
            if (SameTextAscii(word, "end"))
                return object;
            if (SameTextAscii(word, "object")) {
                FPos = mark;
                FLine = line;
                object.Children.push_back(ReadObject(depth + 1));
                continue;
            }
            TDesignProperty property;
            property.Name = word;
            property.Line = line;
            Expect('=', Format("'=' after %s", word.c_str()).c_str());
            property.Value = ReadValue();
            object.Properties.push_back(std::move(property));
        }
    }

    TDesignValue ReadValue()
    {
        TDesignValue value;
        // The first non-blank character decides the kind of value.
        const char c = Peek();
        if (c == '\'' || c == '#') {
            value.Kind = TDesignValueKind::String;
            value.Text = ReadString();
        } else if (c == '-' || c == '$' || IsAsciiDigit(c)) {
            value.Kind = TDesignValueKind::Integer;
            value.Integer = ReadInteger();
        } else if (c == '[') {
            value.Kind = TDesignValueKind::Set;
            ++FPos;
            // "[]" gives an empty Items.
            if (Peek() != ']') {
                value.Items.push_back(ReadName(false, "set member"));
                while (Peek() == ',') {
                    ++FPos;
                    value.Items.push_back(ReadName(false, "set member"));
                }
            }
            Expect(']', "']'");
        } else if (c == '(') {
            value.Kind = TDesignValueKind::List;
            ++FPos;
            // List strings are separated by blanks only, without commas. Reaching the end of the
            // text fails with "string or ')' expected".
            while (Peek() != ')') {
                if (Peek() != '\'' && Peek() != '#')
                    Fail("string or ')' expected");
                value.Items.push_back(ReadString());
            }
            ++FPos;
        } else if (IsLetter(c)) {
            value.Kind = TDesignValueKind::Identifier;
            value.Text = ReadName(true, "value");
        } else {
            Fail("value expected");
        }
        return value;
    }

    long long ReadInteger()
    {
        bool negative = false;
        // ReadValue has already skipped blanks, so FPos is at the first character, and no blank
        // may follow '-'. "-$1F" gives -31.
        if (FText[FPos] == '-') {
            negative = true;
            ++FPos;
        }
        const bool hex = FPos < FText.size() && FText[FPos] == '$';
        if (hex)
            ++FPos;
        const int base = hex ? 16 : 10;
        long long number = 0;
        int digits = 0;
        while (FPos < FText.size()) {
            const int digit = hex ? DigitValue(FText[FPos], 16) : (IsAsciiDigit(FText[FPos]) ? FText[FPos] - '0' : -1);
            if (digit < 0)
                break;
            // number * base + digit stays within the long long range exactly when number is at
            // most (max - digit) / base. Because of this check, the most negative long long cannot
            // be written.
            if (number > (0x7FFFFFFFFFFFFFFFLL - digit) / base)
                Fail("integer too large");
            number = number * base + digit;
            ++digits;
            ++FPos;
        }
        if (digits == 0)
            Fail("digits expected");
        // Inputs such as "12px" or "1.5" fail here, instead of leaving characters for the next
        // token.
        if (FPos < FText.size() && (IsLetter(FText[FPos]) || FText[FPos] == '.'))
            Fail("invalid number");
        return negative ? -number : number;
    }

    // Quoted parts and #n characters written without space between them, or joined with '+'.
    std::string ReadString()
    {
        std::u16string text;
        for (;;) {
            if (FText[FPos] == '\'')
                ReadQuoted(text);
            else
                ReadCharacterCode(text);
            // Parts written next to each other join directly, as in 'It''s'#13#10. After blanks,
            // only a '+' continues the string; otherwise the blanks are left unread.
            if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#'))
                continue;
            const size_t mark = FPos;
            const int line = FLine;
            if (Peek() != '+') {
                FPos = mark;
                FLine = line;
                return AnsiFromUtf16(text);
            }
            ++FPos;
            if (Peek() != '\'' && Peek() != '#')
                Fail("string expected after +");
        }
    }

    void ReadQuoted(std::u16string& text)
    {
        ++FPos;
        std::string bytes;
        for (;;) {
            // A quoted part must end on its own line.
            if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
                Fail("unterminated string");
            if (FText[FPos] == '\'') {
                if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                    bytes += '\'';
                    FPos += 2;
                    continue;
                }
                ++FPos;
                break;
            }
            bytes += FText[FPos++];
        }
        // Each quoted part is decoded on its own, so a UTF-8 sequence cannot span two parts.
        AppendUtf8(bytes, text);
    }

    void ReadCharacterCode(std::u16string& text)
    {
        ++FPos;
        if (FPos >= FText.size() || !IsAsciiDigit(FText[FPos]))
            Fail("character code expected after #");
        long code = 0;
        while (FPos < FText.size() && IsAsciiDigit(FText[FPos])) {
            code = code * 10 + (FText[FPos++] - '0');
            // The limit is checked after every digit, so a long run of digits cannot overflow
            // code. #0 is accepted.
            if (code > 0xFFFF)
                Fail("character code above 65535");
        }
        text += static_cast<char16_t>(code);
    }

    const std::string& FText;
    size_t FPos = 0;
    int FLine = 1;
};

[[noreturn]] void WrongKind(const std::string& name, const char* expected)
{
    throw EReadError(Format("Property %s expects %s", name.c_str(), expected));
}
} // namespace

TDesignObject ReadFormDesign(const std::string& text)
{
    return TDesignReader(text).ReadRoot();
}

int DesignInteger(const TDesignProperty& property)
{
    const TDesignValue& value = property.Value;
    // The value must fit the range of int.
    if (value.Kind != TDesignValueKind::Integer || value.Integer < -2147483647LL - 1 || value.Integer > 2147483647LL)
        WrongKind(property.Name, "an integer");
    return static_cast<int>(value.Integer);
}

bool DesignBoolean(const TDesignProperty& property)
{
    // "False" and "True" are matched case-insensitively; any other name raises EReadError.
    return DesignEnum(property, {"False", "True"}) == 1;
}

const std::string& DesignString(const TDesignProperty& property)
{
    if (property.Value.Kind != TDesignValueKind::String)
        WrongKind(property.Name, "a string");
    return property.Value.Text;
}

const std::string& DesignIdentifier(const std::string& propertyName, const TDesignValue& value)
{
    if (value.Kind != TDesignValueKind::Identifier)
        WrongKind(propertyName, "a name");
    return value.Text;
}

const std::string& DesignIdentifier(const TDesignProperty& property)
{
    return DesignIdentifier(property.Name, property.Value);
}

int DesignEnum(const TDesignProperty& property, const std::vector<const char*>& names)
{
    const std::string& identifier = DesignIdentifier(property);
    // The result is the index of the first name that matches without regard to case.
    for (size_t i = 0; i < names.size(); ++i)
        if (SameTextAscii(identifier, names[i]))
            return static_cast<int>(i);
    throw EReadError(Format("Invalid value %s for property %s", identifier.c_str(), property.Name.c_str()));
}
