// Window designs: any text either reads or raises EReadError, and what reads writes back to a
// text that reads the same.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Exceptions.h"
#include "FormDesign.h"
#include "FuzzCheck.h"

namespace {
// Writes text as quoted runs of printable bytes and #N codes for bytes below 32, so "a\nb" becomes
// 'a'#10'b' and an embedded quote is doubled.
std::string WriteString(const std::string& text)
{
    std::string out;
    bool quoted = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A control byte closes any open quoted run first, so a #N code never lands inside quotes.
        if (byte < 32) {
            if (quoted)
                out += '\'';
            quoted = false;
            out += "#" + std::to_string(byte);
            continue;
        }
        if (!quoted)
            out += '\'';
        quoted = true;
        out += c == '\'' ? std::string("''") : std::string(1, c);
    }
    // Empty text still needs a token, so it writes ''; otherwise a run left open is closed.
    return out.empty() ? "''" : (quoted ? out + "'" : out);
}

std::string WriteValue(const TDesignValue& value)
{
    std::string out;
    switch (value.Kind) {
    case TDesignValueKind::Integer:
        return std::to_string(value.Integer);
    case TDesignValueKind::String:
        return WriteString(value.Text);
    case TDesignValueKind::Identifier:
        return value.Text;
    // Set items are written bare and joined by ", ", while list items below are each quoted on a
    // line of their own.
    case TDesignValueKind::Set:
        for (const std::string& item : value.Items)
            out += (out.empty() ? "" : ", ") + item;
        return "[" + out + "]";
    case TDesignValueKind::List:
        for (const std::string& item : value.Items)
            out += "\n" + WriteString(item);
        return "(" + out + ")";
    }
    return out;
}

// Writes the properties before the children, nesting each child's block inside its parent's before
// the closing end.
std::string WriteObject(const TDesignObject& object)
{
    std::string out = "object " + object.Name + ": " + object.ClassName + "\n";
    for (const TDesignProperty& property : object.Properties)
        out += property.Name + " = " + WriteValue(property.Value) + "\n";
    for (const TDesignObject& child : object.Children)
        out += WriteObject(child);
    return out + "end\n";
}

// Compares every field of every value whatever its kind, and the property and child order must
// match.
bool Same(const TDesignObject& a, const TDesignObject& b)
{
    if (a.Name != b.Name || a.ClassName != b.ClassName || a.Properties.size() != b.Properties.size()
        || a.Children.size() != b.Children.size())
        return false;
    for (size_t i = 0; i < a.Properties.size(); ++i) {
        const TDesignValue& x = a.Properties[i].Value;
        const TDesignValue& y = b.Properties[i].Value;
        if (a.Properties[i].Name != b.Properties[i].Name || x.Kind != y.Kind || x.Integer != y.Integer
            || x.Text != y.Text || x.Items != y.Items)
            return false;
    }
    for (size_t i = 0; i < a.Children.size(); ++i)
        if (!Same(a.Children[i], b.Children[i]))
            return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    TDesignObject root;
    try {
        root = ReadFormDesign(text);
    } catch (const EReadError&) {
        return 0;
    }
    Require(!root.Name.empty() && !root.ClassName.empty());
    // This second read sits outside the try, so an EReadError on the written text also ends the
    // run as a failure.
    Require(Same(ReadFormDesign(WriteObject(root)), root));
    return 0;
}
