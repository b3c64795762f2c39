#include "InternetUtils.h"

#include "AsciiText.h"
#include "DateTime.h"
#include "TextHelpers.h"
#include "TimeZone.h"
#include "UltraSystem.h"

namespace {

const char* const DayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const MonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

constexpr int32_t DefaultYear = 1900;
constexpr double MinutesPerDay = 1440.0;

// 1..12, or 0 for a name not in the list.
int MonthNumber(const std::string& name)
{
    const std::string upper = AsciiUpperCase(name);
    for (int month = 0; month < 12; ++month)
        if (upper == MonthNames[month])
            return month + 1;
    return 0;
}

bool IsDayName(const std::string& text)
{
    const std::string upper = AsciiUpperCase(text.substr(0, 3));
    for (const char* name : DayNames)
        if (upper == name)
            return true;
    return false;
}

// Cuts the text up to the separator out of rest, with the separator and the blanks after it.
std::string TakeField(const std::string& separator, std::string& rest)
{
    const std::string field = TUltraSysUtils::Fetch(separator, rest);
    rest = TrimLeft(rest);
    return field;
}

// Date and time from the text, which is consumed as they are read. False for an impossible
// date or time; the text then stands as it was when the error was found.
bool ReadDateTime(std::string& rest, double& dateTime)
{
    if (IsDayName(rest)) {
        const size_t blank = rest.find(' ');
        if (blank != std::string::npos)
            rest = TrimLeft(rest.substr(blank + 1));
    }

    const size_t dash = rest.find('-');
    const size_t blank = rest.find(' ');
    const std::string separator = dash != std::string::npos && dash >= 1 && blank != std::string::npos && dash < blank ? "-" : " ";

    int32_t day = 0;
    int32_t month = 0;
    if (MonthNumber(rest.substr(0, rest.find(separator))) != 0) {
        month = MonthNumber(TakeField(separator, rest));
        day = TUltraText::StrToIntDef(TakeField(separator, rest), 1);
    } else {
        day = TUltraText::StrToIntDef(TakeField(separator, rest), 1);
        month = MonthNumber(TakeField(separator, rest));
    }

    // The asctime form puts the year last, after the time.
    std::string piece = TUltraSysUtils::Fetch(" ", rest);
    int32_t year = TUltraText::StrToIntDef(piece, DefaultYear);
    if (year == DefaultYear) {
        year = TUltraText::StrToIntDef(rest, DefaultYear);
        rest = piece;
    }
    if (year < 80)
        year += 2000;
    else if (year < 100)
        year += 1900;

    TDateParts parts;
    parts.Year = year;
    parts.Month = month;
    parts.Day = day;
    if (!EncodeDateTime(parts, dateTime))
        return false;

    if (rest.find(':') != std::string::npos) {
        std::string time = TUltraSysUtils::Fetch(" ", rest);
        parts.Hour = TUltraText::StrToIntDef(TUltraSysUtils::Fetch(":", time), 0);
        parts.Minute = TUltraText::StrToIntDef(TUltraSysUtils::Fetch(":", time), 0);
        parts.Second = TUltraText::StrToIntDef(time, 0);
        if (!EncodeDateTime(parts, dateTime))
            return false;
    }
    rest = TrimLeft(rest);
    return true;
}

bool ReadTwoDigits(const std::string& text, size_t position, int32_t& value)
{
    if (position + 2 > text.size())
        return false;
    const char high = text[position];
    const char low = text[position + 1];
    if (!IsAsciiDigit(high) || !IsAsciiDigit(low))
        return false;
    value = (high - '0') * 10 + (low - '0');
    return true;
}

// "+hhmm" or "-hhmm" as a fraction of a day; 0 for anything else (a zone name included).
double ZoneOffset(const std::string& text)
{
    const std::string zone = Trim(text).substr(0, 5);
    if (zone.empty() || (zone[0] != '+' && zone[0] != '-'))
        return 0;
    int32_t hours = 0;
    int32_t minutes = 0;
    if (!ReadTwoDigits(zone, 1, hours) || !ReadTwoDigits(zone, 3, minutes) || hours > 23 || minutes > 59)
        return 0;
    const double offset = (hours * 60 + minutes) / MinutesPerDay;
    return zone[0] == '-' ? -offset : offset;
}

} // namespace

double HeaderDateToDateTime(const std::string& text, int32_t biasMinutes)
{
    std::string rest = Trim(text);
    if (rest.empty())
        return 0;
    double dateTime = 0;
    if (!ReadDateTime(rest, dateTime))
        dateTime = 0;
    if (rest.size() >= 5)
        dateTime -= ZoneOffset(rest);
    return dateTime - biasMinutes / MinutesPerDay;
}

double HeaderDateToDateTime(const std::string& text)
{
    return HeaderDateToDateTime(text, CurrentTimeZoneBias());
}
