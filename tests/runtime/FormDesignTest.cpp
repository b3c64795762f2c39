// The reader of window designs: the shapes of values, nesting, and errors that name the line.

#include <gtest/gtest.h>

#include "Encoding.h"
#include "Exceptions.h"
#include "FormDesign.h"

namespace {
// The design uses each value shape: strings with doubled quotes, character codes and +
// continuations, a bracketed set, bare identifiers, a $ hexadecimal integer, and a parenthesised
// list of strings, all in nested objects.
const char* const PromptDesign = R"(object fmPromptMsg: TfmPromptMsg
  Caption = '%s'
  ClientWidth = 327
  Font.Height = -12
  Font.Style = [fsBold, fsItalic]
  OnCreate = FormCreate
  object lbPrompt: TLabel
    Left = 21
    Caption = 'It''s done.'#13#10 +
      'Restart'
  end
  object pnlBottom: TPanel
    Align = alBottom
    object btnOk: TButton
      Tag = $1F
    end
  end
  object mmText: TMemo
    Lines.Strings = (
      'one'
      ''
      'three')
  end
end
)";

TEST(FormDesignTest, ReadsObjectsPropertiesAndValues)
{
    const TDesignObject root = ReadFormDesign(PromptDesign);
    EXPECT_EQ(root.Name, "fmPromptMsg");
    EXPECT_EQ(root.ClassName, "TfmPromptMsg");
    ASSERT_EQ(root.Properties.size(), 5u);
    EXPECT_EQ(root.Properties[0].Name, "Caption");
    EXPECT_EQ(DesignString(root.Properties[0]), "%s");
    EXPECT_EQ(DesignInteger(root.Properties[1]), 327);
    // Dotted names such as Font.Height are kept as one property name rather than split.
    EXPECT_EQ(root.Properties[2].Name, "Font.Height");
    EXPECT_EQ(DesignInteger(root.Properties[2]), -12);
    EXPECT_EQ(root.Properties[3].Value.Kind, TDesignValueKind::Set);
    EXPECT_EQ(root.Properties[3].Value.Items, (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_EQ(DesignIdentifier(root.Properties[4]), "FormCreate");
    EXPECT_EQ(root.Properties[4].Line, 6);

    ASSERT_EQ(root.Children.size(), 3u);
    const TDesignObject& label = root.Children[0];
    EXPECT_EQ(label.Line, 7);
    // The doubled quote reads as one quote, #13#10 adds CR LF, and + joins the string on the next
    // line.
    EXPECT_EQ(DesignString(label.Properties[1]), "It's done.\r\nRestart");
    const TDesignObject& panel = root.Children[1];
    EXPECT_EQ(DesignIdentifier(panel.Properties[0]), "alBottom");
    ASSERT_EQ(panel.Children.size(), 1u);
    EXPECT_EQ(panel.Children[0].Name, "btnOk");
    // $1F is hexadecimal, so the value is 31.
    EXPECT_EQ(DesignInteger(panel.Children[0].Properties[0]), 31);
    // The empty string between the others stays an item in the list.
    EXPECT_EQ(root.Children[2].Properties[0].Value.Items, (std::vector<std::string>{"one", "", "three"}));
}

TEST(FormDesignTest, TextIsUtf8AndCharacterCodesAreUtf16)
{
    // Both spellings of the same Chinese caption read as the system code page.
    const std::string expected = AnsiFromUtf16(u"新宋体 OK");
    // The second text spells the same caption as decimal character codes; both must give the same
    // bytes in the system code page.
    for (const char* text :
         {"object a: T\n Caption = '新宋体 OK'\nend", "object a: T\n Caption = #26032#23435#20307' OK'\nend"}) {
        const TDesignObject root = ReadFormDesign(text);
        EXPECT_EQ(DesignString(root.Properties[0]), expected) << text;
    }
    // Bytes that are not UTF-8 read as question marks instead of passing through.
    const TDesignObject root = ReadFormDesign("object a: T\n Caption = 'x\xFF\xC3'\nend");
    // Each of the two bad bytes gives one question mark.
    EXPECT_EQ(DesignString(root.Properties[0]), "x??");
}

// Each malformed text must raise EReadError whose message starts with the line the reader was on.
// When the fault only shows at the next token, as with a missing ']' or a missing string after
// '+', the message names the following line.
TEST(FormDesignTest, MalformedTextNamesTheLine)
{
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"", "Line 1: object expected"},
        {"object a T\nend", "Line 1: ':' after the object name expected"},
        {"object a: T\n  Left = ,\nend", "Line 2: value expected"},
        {"object a: T\n  Left 5\nend", "Line 2: '=' after Left expected"},
        {"object a: T\n  Caption = 'open\nend", "Line 2: unterminated string"},
        {"object a: T\n  Caption = #70000\nend", "Line 2: character code above 65535"},
        {"object a: T\n  Caption = 'a' +\nend", "Line 3: string expected after +"},
        {"object a: T\n  Left = 99999999999999999999\nend", "Line 2: integer too large"},
        {"object a: T\n  Left = 1.5\nend", "Line 2: invalid number"},
        {"object a: T\n  Font.Style = [fsBold\nend", "Line 3: ']' expected"},
        {"object a: T\n  Lines = ('a' 5)\nend", "Line 2: string or ')' expected"},
        {"object a: T\n  object b: T\n  end\n", "Line 4: end of a expected"},
        {"object a: T\nend\nend", "Line 3: text after the last end"},
        {"object a: T\n  Font. = 1\nend", "Line 2: property, object or end expected"},
    };
    for (const auto& c : cases) {
        try {
            ReadFormDesign(c.Text);
            // ADD_FAILURE rather than FAIL, so one case that parses does not stop the remaining
            // cases from running.
            ADD_FAILURE() << "no error for " << c.Text;
        } catch (const EReadError& error) {
            EXPECT_STREQ(error.what(), c.Message) << c.Text;
        }
    }
}

TEST(FormDesignTest, DeepNestingIsRefused)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "object a: T\n";
    // Only the exception type is checked here, not which message is raised.
    EXPECT_THROW(ReadFormDesign(text), EReadError);
}

// Typed readers check the value's kind: a string is no integer, Maybe is no boolean, and
// 4294967296, one past the 32-bit unsigned range, is read without error yet refused by
// DesignInteger.
TEST(FormDesignTest, TypedValuesRefuseOtherKinds)
{
    const TDesignObject root = ReadFormDesign("object a: T\n Left = 'x'\n Visible = Maybe\n Width = 4294967296\nend");
    EXPECT_THROW(DesignInteger(root.Properties[0]), EReadError);
    EXPECT_THROW(DesignBoolean(root.Properties[1]), EReadError);
    EXPECT_THROW(DesignInteger(root.Properties[2]), EReadError);
    // DesignEnum returns the index of the matching name and ignores case, so Maybe matches maybe
    // at index 1.
    EXPECT_EQ(DesignEnum(root.Properties[1], {"Yes", "maybe"}), 1);
}
} // namespace
