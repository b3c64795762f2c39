/*
 * Splits the helper's command line into the program path, its folder, the restart arguments and
 * the setup flag. It skips the helper's own path, then copies each argument into CommandTail with
 * one trailing blank while remembering where the "+" argument starts. Finally it cuts CommandTail
 * into the parts.
 */
#include "HelperCommand.h"

namespace {

constexpr unsigned NoMarker = HelperTextCapacity;

bool IsSeparator(char c)
{
    const unsigned char code = static_cast<unsigned char>(c);
    // Zero is excluded, so the terminator always ends scanning.
    return code >= 1 && code <= 32;
}

const char* SkipSeparators(const char* cursor)
{
    while (IsSeparator(*cursor))
        ++cursor;
    return cursor;
}

// Reads one argument, appending it to text unless text is null. The position after it, or null
// when it does not fit.
const char* ScanArgument(const char* cursor, THelperText* text, bool& quoted)
{
    quoted = false;
    bool inQuotes = false;
    for (; *cursor != '\0' && (inQuotes || !IsSeparator(*cursor)); ++cursor) {
        if (*cursor == '"') {
            inQuotes = !inQuotes;
            quoted = true;
        } else if (text != nullptr && !text->Append(*cursor)) {
            return nullptr;
        }
    }
    return cursor;
}

} // namespace

THelperRequest ReadHelperCommand(const char* commandLine, TLeadByteTest isLeadByte, THelperCommand& command)
{
    THelperText& tail = command.CommandTail;
    tail.Clear();
    command.ProgramPath.Clear();
    command.ProgramDir.Clear();
    command.RestartArgs.Clear();
    command.SetupMode = false;

    bool quoted = false;
    // The first argument, the helper's own path, is scanned without being stored.
    const char* cursor = SkipSeparators(ScanArgument(SkipSeparators(commandLine), nullptr, quoted));
    if (*cursor == '\0')
        return THelperRequest::ShowInformation;

    bool firstQuoted = false;
    unsigned marker = NoMarker;
    for (unsigned index = 0; *cursor != '\0'; ++index) {
        const unsigned start = tail.Length;
        cursor = ScanArgument(cursor, &tail, quoted);
        // An argument that does not fit, or no room for its blank, makes the whole command
        // unreadable.
        if (cursor == nullptr || !tail.Append(' '))
            return THelperRequest::Unreadable;
        if (index == 0)
            firstQuoted = quoted;
        // A "+" opens the restart parameters only after the first argument, or in an unquoted
        // first argument. An unquoted first argument starting with "+" leaves an empty path, which
        // is Unreadable.
        if (marker == NoMarker && tail.Chars[start] == '+' && (index > 0 || !firstQuoted))
            marker = start;
        cursor = SkipSeparators(cursor);
    }

    // The tail ends in the method digit and a blank.
    command.SetupMode = tail.Length >= 2 && tail.Chars[tail.Length - 2] == '1';
    // Without a "+", the whole tail except its final blank is the path.
    if (marker == NoMarker) {
        command.ProgramPath.Append(tail.Chars, tail.Length - 1);
    } else {
        if (marker > 0)
            command.ProgramPath.Append(tail.Chars, marker - 1);
        // With a tail ending in "+0 ", the start and end meet, so the restart arguments stay
        // empty. In general the "+", the method digit and the final blank are all dropped.
        const unsigned argsStart = marker + 1;
        const unsigned argsEnd = tail.Length - 2;
        if (argsEnd > argsStart)
            command.RestartArgs.Append(tail.Chars + argsStart, argsEnd - argsStart);
    }
    if (command.ProgramPath.Length == 0)
        return THelperRequest::Unreadable;
    command.ProgramDir.Append(command.ProgramPath.Chars, command.ProgramPath.NameStart(isLeadByte));
    return THelperRequest::Upgrade;
}
