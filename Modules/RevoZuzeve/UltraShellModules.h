#pragma once
// Opening web addresses and programs through the Windows shell, and functions of system
// libraries that older systems may lack, resolved on first use.

#include <windows.h>

#include <string>

// Opens a web address: in the platform's web browser program when it exists and useShell is
// false (show chooses a normal or a hidden window), otherwise through the shell.
void OpenUrl(const std::string& address, bool useShell, bool show);

// Starts the browser program at browser with the address appended after one blank, in a normal
// or a hidden window as show asks; hands the address to the shell when that program does not
// exist.
void OpenUrlInBrowser(const std::string& browser, const std::string& address, bool show);

// Asks the shell to open file (a program, document or web address) with the given parameters
// and verb, both optional; true when the shell accepted the request. Environment variables in
// file are expanded and the shell shows no error dialog.
bool RunProgram(const std::string& file, const std::string& parameters, const std::string& verb,
                int showCommand);

// The first drive from C to Z that holds the file at pathAfterDrive ("\dir\file"), as
// letter + ":" + pathAfterDrive; the candidate for drive Z when none does.
std::string FindOnFirstDrive(const std::string& pathAfterDrive);

// The path of the platform's web browser program; see FindOnFirstDrive.
std::string FindInternetExplorer();

// Resolves function of library into address unless address is already set. The library is
// loaded when needed and stays loaded. Raises Exception when the library or the function is
// missing.
void LoadImportedFunction(FARPROC& address, const std::string& library, const std::string& function);

template <class Function>
void LoadImportedFunction(Function*& address, const std::string& library, const std::string& function)
{
    // void (*)() is the one function pointer type that converts to and from any other freely.
    using Generic = void (*)();
    auto raw = reinterpret_cast<FARPROC>(reinterpret_cast<Generic>(address));
    LoadImportedFunction(raw, library, function);
    address = reinterpret_cast<Function*>(reinterpret_cast<Generic>(raw));
}
