; Vokaro-Setup-<version>.exe: installs the client for the current user, without elevation.
; makensis -INPUTCHARSET UTF8 -DVERSION=1.2.3.4 -DPROGRAM=<Vokaro.exe> -DSKIN_FILES=<file.nsh>
;          -DOUTPUT=<setup.exe> Vokaro.nsi
;
; Besides NSIS's own /S and /D=folder it takes the switches of the client's upgrade helper:
;   /VERYSILENT        no window and no question at all
;   /SUPPRESSMSGBOXES  nothing further to do: a silent run answers every message box itself
;   /LOG[=file]        a log of the run, in %TEMP%\Vokaro-Setup.log unless a file is named
;   /NOCANCEL          the wizard cannot be cancelled
;   /NORESTART, /RESTARTEXITCODE=n  accepted: installing never needs a restart
; and its own:
;   /LANG=id           the wizard's language whatever the system's: 1033 English, 2052 Chinese
; The exit code is 0 after a complete installation, 2 when it failed (the log says why).

Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include ${SKIN_FILES}

!define PRODUCT "Vokaro"
!define PROGRAM_FILE "Vokaro.exe"
!define UNINSTALLER "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vokaro"
; The client's main window, and the command of its Exit item.
!define CLIENT_WINDOW_CLASS "TfmLirraClient"
!define CLIENT_EXIT_COMMAND 102
; How long a running client gets to end before the installation gives up.
!define CLIENT_EXIT_TIMEOUT_MS 30000

Name "${PRODUCT}"
OutFile "${OUTPUT}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Var LogFile
Var NoCancel

!define MUI_CUSTOMFUNCTION_ABORT RefuseCancelWhenAsked
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_FILE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one for systems that speak neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString StillRunning ${LANG_ENGLISH} "${PRODUCT} is still running. Close it and choose Retry."
LangString StillRunning ${LANG_SIMPCHINESE} "${PRODUCT} 仍在运行。请关闭它，然后点击“重试”。"
LangString NotReplaced ${LANG_ENGLISH} "${PRODUCT} is still running and was left as it is."
LangString NotReplaced ${LANG_SIMPCHINESE} "${PRODUCT} 仍在运行，未作任何改动。"
LangString CannotWrite ${LANG_ENGLISH} "Cannot write ${PRODUCT}'s files in"
LangString CannotWrite ${LANG_SIMPCHINESE} "无法写入 ${PRODUCT} 的文件："
LangString CannotRemove ${LANG_ENGLISH} "Cannot remove ${PRODUCT}'s program file from"
LangString CannotRemove ${LANG_SIMPCHINESE} "无法删除 ${PRODUCT} 的程序文件："

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (C) ${PRODUCT}"

!macro Log text
  DetailPrint "${text}"
  ${If} $LogFile != ""
    FileWriteUTF16LE $LogFile "${text}$\r$\n"
  ${EndIf}
!macroend

; Logs the text, shows it unless silent, and ends the run with exit code 2.
!macro Fail text
  !insertmacro Log "${text}"
  MessageBox MB_OK|MB_ICONSTOP "${text}" /SD IDOK
  SetErrorLevel 2
  Abort
!macroend

; Waits until no running client holds the installed program file, asking a client started from
; it to exit through its Exit command; $0 is 1 when the file is free. Only the installed
; program's own window is asked: another copy of the client elsewhere is left alone.
!macro DefineCloseRunningClient un
Function ${un}IsProgramFileFree
  System::Call 'kernel32::CreateFileW(w "$INSTDIR\${PROGRAM_FILE}", i 0x40000000, i 0, p 0, i 3, i 0x80, p 0) p .r1'
  ${If} $1 = -1
    StrCpy $0 0
  ${Else}
    System::Call 'kernel32::CloseHandle(p r1)'
    StrCpy $0 1
  ${EndIf}
FunctionEnd

Function ${un}AskInstalledClientToExit
  GetFullPathName /SHORT $2 "$INSTDIR\${PROGRAM_FILE}"
  StrCpy $3 0
  ${Do}
    FindWindow $3 "${CLIENT_WINDOW_CLASS}" "" 0 $3
    ${If} $3 = 0
      ${Break}
    ${EndIf}
    System::Call 'user32::GetWindowThreadProcessId(p r3, *i .r4)'
    ; PROCESS_QUERY_LIMITED_INFORMATION
    System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r4) p .r5'
    ${If} $5 P<> 0
      System::Call 'kernel32::QueryFullProcessImageNameW(p r5, i 0, w .r6, *i ${NSIS_MAX_STRLEN})'
      System::Call 'kernel32::CloseHandle(p r5)'
      GetFullPathName /SHORT $6 $6
      ${If} $6 == $2
        !insertmacro Log "Asking the running ${PRODUCT} to exit."
        System::Call 'user32::PostMessageW(p r3, i ${WM_COMMAND}, p ${CLIENT_EXIT_COMMAND}, p 0)'
      ${EndIf}
    ${EndIf}
  ${Loop}
FunctionEnd

Function ${un}CloseRunningClient
  StrCpy $0 1
  ${IfNot} ${FileExists} "$INSTDIR\${PROGRAM_FILE}"
    Return
  ${EndIf}
  ${Do}
    Call ${un}IsProgramFileFree
    ${If} $0 = 1
      Return
    ${EndIf}
    Call ${un}AskInstalledClientToExit
    StrCpy $7 0
    ${DoUntil} $7 >= ${CLIENT_EXIT_TIMEOUT_MS}
      Sleep 100
      IntOp $7 $7 + 100
      Call ${un}IsProgramFileFree
      ${If} $0 = 1
        Return
      ${EndIf}
    ${Loop}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
    StrCpy $0 0
    Return
  retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro DefineCloseRunningClient ""
!insertmacro DefineCloseRunningClient "un."

; The value of a command-line switch, case ignored, in result; the error flag is set when the
; switch is absent.
!macro GetSwitch option result
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "${option}" ${result}
!macroend

Function .onInit
  !insertmacro GetSwitch "/LANG=" $1
  ${IfNot} ${Errors}
    ${If} $1 == ${LANG_ENGLISH}
    ${OrIf} $1 == ${LANG_SIMPCHINESE}
      StrCpy $LANGUAGE $1
    ${EndIf}
  ${EndIf}
  !insertmacro GetSwitch "/VERYSILENT" $1
  ${IfNot} ${Errors}
    SetSilent silent
  ${EndIf}
  !insertmacro GetSwitch "/NOCANCEL" $1
  ${IfNot} ${Errors}
    StrCpy $NoCancel 1
  ${EndIf}
  !insertmacro GetSwitch "/LOG" $1
  ${IfNot} ${Errors}
    ; /LOG=file or /LOG="file"; a bare /LOG logs into the temporary folder.
    StrCpy $2 $1 1
    ${If} $2 == "="
      StrCpy $1 $1 "" 1
      StrCpy $2 $1 1
      ${If} $2 == '"'
        StrCpy $1 $1 -1 1
      ${EndIf}
    ${Else}
      StrCpy $1 "$TEMP\${PRODUCT}-Setup.log"
    ${EndIf}
    ; Without a log the installation goes on all the same.
    FileOpen $LogFile $1 w
    FileWriteUTF16LE /BOM $LogFile "${PRODUCT} ${VERSION} setup$\r$\n"
  ${EndIf}
  ; The upgrade helper runs a downloaded setup from the client's own folder: a silent run
  ; from there, not told where to install, replaces that client wherever it was put.
  ${If} ${Silent}
  ${AndIf} ${FileExists} "$EXEDIR\${PROGRAM_FILE}"
    ReadRegStr $2 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $2 == ""
      StrCpy $2 "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
    ${If} $INSTDIR == $2
      StrCpy $INSTDIR $EXEDIR
    ${EndIf}
  ${EndIf}
FunctionEnd

Function RefuseCancelWhenAsked
  ${If} $NoCancel = 1
    Abort
  ${EndIf}
FunctionEnd

Function .onInstSuccess
  !insertmacro Log "Installed ${PRODUCT} ${VERSION} in $INSTDIR."
  FileClose $LogFile
FunctionEnd

Function .onInstFailed
  FileClose $LogFile
FunctionEnd

Section "${PRODUCT}"
  SectionIn RO
  !insertmacro Log "Installing ${PRODUCT} ${VERSION} in $INSTDIR."
  ClearErrors
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
    !insertmacro Fail "$(CannotWrite) $INSTDIR"
  ${EndIf}
  Call CloseRunningClient
  ${If} $0 <> 1
    !insertmacro Fail "$(NotReplaced)"
  ${EndIf}

  ; The new program goes in under a temporary name and then takes the old one's place in one
  ; move, so the folder never lacks a working program.
  SetOutPath "$INSTDIR"
  SetOverwrite on
  ClearErrors
  File "/oname=${PROGRAM_FILE}.new" "${PROGRAM}"
  ${If} ${Errors}
    Delete "$INSTDIR\${PROGRAM_FILE}.new"
    !insertmacro Fail "$(CannotWrite) $INSTDIR"
  ${EndIf}
  ; MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH
  System::Call 'kernel32::MoveFileExW(w "$INSTDIR\${PROGRAM_FILE}.new", w "$INSTDIR\${PROGRAM_FILE}", i 9) i .r0'
  ${If} $0 = 0
    Delete "$INSTDIR\${PROGRAM_FILE}.new"
    !insertmacro Fail "$(CannotWrite) $INSTDIR"
  ${EndIf}
  ClearErrors
  !insertmacro InstallSkinFiles
  ${If} ${Errors}
    !insertmacro Fail "$(CannotWrite) $INSTDIR\Skins"
  ${EndIf}
  !insertmacro Log "Installed the program and its skins."

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_FILE}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_FILE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
  !insertmacro Log "Added the Start menu shortcut and the entry in the list of installed programs."
SectionEnd

Function un.onInit
  !insertmacro GetSwitch "/VERYSILENT" $1
  ${IfNot} ${Errors}
    SetSilent silent
  ${EndIf}
FunctionEnd

; Removes what the installation put in place and the files the client itself keeps beside its
; program (the server's settings and unfinished upgrade downloads); anything else in the folder
; stays, and so does the folder then.
Section "Uninstall"
  Call un.CloseRunningClient
  ${If} $0 <> 1
    !insertmacro Fail "$(NotReplaced)"
  ${EndIf}
  ClearErrors
  Delete "$INSTDIR\${PROGRAM_FILE}"
  ${If} ${Errors}
    !insertmacro Fail "$(CannotRemove) $INSTDIR"
  ${EndIf}
  !insertmacro RemoveSkinFiles
  Delete "$INSTDIR\Settings.ini"
  Delete "$INSTDIR\Settings.ini.tmp"
  Delete "$INSTDIR\*.uTMP"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
SectionEnd
