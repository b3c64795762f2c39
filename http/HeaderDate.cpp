#include "InternetUtils.h"

#include "TextHelpers.h"
#include "TimeZone.h"
#include "UltraSystem.h"

namespace {

const char* const DayNames[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const MonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

constexpr int32_t DefaultYear = 1900;
constexpr double SecondsPerDay = 86400.0;
constexpr double MinutesPerDay = 1440.0;

// 1..12, or 0 for a name not in the list.
int MonthNumber(const std::string& name)
{
    const std::string upper = UpperCaseAscii(name);
    for (int month = 0; month < 12; ++month)
        if (upper == MonthNames[month])
            return month + 1;
    return 0;
}

bool IsDayName(const std::string& text)
{
    const std::string upper = UpperCaseAscii(text.substr(0, 3));
    for (const char* name : DayNames)
        if (upper == name)
            return true;
    return false;
}

bool IsLeapYear(int32_t year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Days since 1899-12-30 of a date in the years 1 to 9999; false for an impossible date.
bool EncodeDate(int32_t year, int32_t month, int32_t day, double& dateTime)
{
    static const int32_t monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    if (day > monthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0))
        return false;
    // Counted in the proleptic Gregorian calendar from 1 March of year 0.
    const int32_t y = month <= 2 ? year - 1 : year;
    const int32_t m = month <= 2 ? month + 9 : month - 3;
    const int32_t days = 365 * y + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day - 1;
    constexpr int32_t daysTo18991230 = 693899;
    dateTime = days - daysTo18991230;
    return true;
}

bool EncodeTime(int32_t hours, int32_t minutes, int32_t seconds, double& time)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return false;
    time = (hours * 3600 + minutes * 60 + seconds) / SecondsPerDay;
    return true;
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

    if (!EncodeDate(year, month, day, dateTime))
        return false;

    if (rest.find(':') != std::string::npos) {
        std::string time = TUltraSysUtils::Fetch(" ", rest);
        const int32_t hours = TUltraText::StrToIntDef(TUltraSysUtils::Fetch(":", time), 0);
        const int32_t minutes = TUltraText::StrToIntDef(TUltraSysUtils::Fetch(":", time), 0);
        const int32_t seconds = TUltraText::StrToIntDef(time, 0);
        double timeOfDay = 0;
        if (!EncodeTime(hours, minutes, seconds, timeOfDay))
            return false;
        dateTime += timeOfDay;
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
    if (high < '0' || high > '9' || low < '0' || low > '9')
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
    double offset = 0;
    if (!ReadTwoDigits(zone, 1, hours) || !ReadTwoDigits(zone, 3, minutes) ||
        !EncodeTime(hours, minutes, 0, offset))
        return 0;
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
