#pragma once
// The reader of window designs written like form files:
//
//   object fmPrompt: TfmPrompt
//     Caption = 'Prompt'#13#10'second line'
//     ClientWidth = 327
//     Font.Style = [fsBold]
//     OnCreate = FormCreate
//     object btnOk: TButton
//       Caption = 'OK'
//     end
//   end
//
// Quoted text is UTF-8 and #n a UTF-16 code unit; values read as the system code page.
// Values: integers (decimal or $hex), strings (quoted parts and #n codes side by side, or
// joined with +), identifiers, sets of identifiers in [ ] and lists of strings in ( ).
// Anything else raises EReadError naming the line.

#include <string>
#include <vector>

enum class TDesignValueKind { Integer, String, Identifier, Set, List };

struct TDesignValue {
    TDesignValueKind Kind = TDesignValueKind::Integer;
    long long Integer = 0;
    // The string, or the identifier.
    std::string Text;
    // The identifiers of a set, the strings of a list.
    std::vector<std::string> Items;
};

struct TDesignProperty {
    // Dotted names stay whole: "Font.Height".
    std::string Name;
    TDesignValue Value;
    int Line = 0;
};

struct TDesignObject {
    std::string Name;
    std::string ClassName;
    std::vector<TDesignProperty> Properties;
    std::vector<TDesignObject> Children;
    int Line = 0;
};

// Reads one object and everything nested in it; raises EReadError for malformed text.
TDesignObject ReadFormDesign(const std::string& text);

// The typed value of a property; each raises EReadError when the value is of another kind.
int DesignInteger(const TDesignProperty& property);
bool DesignBoolean(const TDesignProperty& property);
const std::string& DesignString(const TDesignProperty& property);
const std::string& DesignIdentifier(const std::string& propertyName, const TDesignValue& value);
const std::string& DesignIdentifier(const TDesignProperty& property);
// The identifier among names, as its index: raises EReadError for any other.
int DesignEnum(const TDesignProperty& property, const std::vector<const char*>& names);
