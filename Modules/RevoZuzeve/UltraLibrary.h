#pragma once
// The foundation library's start and shutdown. Exactly one TUltraLibrary lives while the
// program runs: it creates the class registry with the library's own classes and parses the
// process's command line into GlobalCommandLine, and frees both when it ends.

class TUltraLibrary {
public:
    TUltraLibrary();
    ~TUltraLibrary();

    TUltraLibrary(const TUltraLibrary&) = delete;
    TUltraLibrary& operator=(const TUltraLibrary&) = delete;
};
