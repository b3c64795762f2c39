#pragma once
// Today as the local clock tells it.

// Today's local date as days since 1899-12-30, without a time of day.
double CurrentLocalDate();
